#pragma once

// The result file the optimizer writes and the editor's report reads. Each record line
// starts with its two-character code; its fields stand at fixed columns (a column is one
// character). Numbers are written whole, so a number wider than its field moves the fields
// after it; the numbers that close a record are read to the line end for that reason.

#include "fixedcolumn.h"

#include <array>

namespace ResultFormat
{
// The optimizer writes its result file under this name into its own folder.
inline constexpr char ResultFileName[] = "dravik.res";

// The optimizer's log, beside its result file: the lines of a run that ends without a
// result tell why. The optimizer holds a lock on it for as long as it runs.
inline constexpr char LogFileName[] = "dravik.log";

// Written before each bar's block, before the summary, before and after the waste.
inline constexpr char SeparatorLine[] = "--------------";

// "!!": a failure message (its code comes with its text from the optimizer's language
// file); the report shows it and every line after it as they stand.
inline constexpr char FailureCode[] = "!!";

// "01": a cut bar, opening its block.
inline constexpr char BarCode[] = "01";
inline constexpr FixedField BarLength{4, 7};
inline constexpr FixedField BarLeftEnd{12, 5};
inline constexpr FixedField BarRightEnd{18, 5};
inline constexpr FixedField BarInfo{24, 50};
inline constexpr std::array BarFields{BarLength, BarLeftEnd, BarRightEnd, BarInfo};

// "11": a piece cut from the bar above.
inline constexpr char PieceCode[] = "11";
inline constexpr FixedField PieceLength{4, 7};
inline constexpr FixedField PieceRack{12, 5};
inline constexpr FixedField PieceCell{18, 5};
inline constexpr FixedField PieceInfo{24, 50};
inline constexpr std::array PieceFields{PieceLength, PieceRack, PieceCell, PieceInfo};

// "50": the rest of the bar, closing its block; read to the line end.
inline constexpr char RestCode[] = "50";
inline constexpr FixedField Rest{4, 8};

// "60": how many bars of one stock length the plan cuts.
inline constexpr char SummaryCode[] = "60";
inline constexpr FixedField SummaryLength{4, 7};
inline constexpr FixedField SummaryBars{12, 8};
inline constexpr std::array SummaryFields{SummaryLength, SummaryBars};

// "70": the total waste, which may pass 32 bits; read to the line end.
inline constexpr char WasteCode[] = "70";
inline constexpr FixedField Waste{4, 8};
} // namespace ResultFormat
