#pragma once

// The task file the editor writes and the optimizer reads. Each line starts with its
// two-character code; its fields stand at fixed columns (a column is one character).

#include "fixedcolumn.h"

#include <array>

namespace TaskFormat
{
// Most stock bars, and most pieces, that one task may hold once its quantities are
// expanded: the room of the optimizer's tables.
inline constexpr int MaxItems = 50000;
// Fewest stock bars, and fewest pieces, that one task must hold.
inline constexpr int MinItems = 1;

// "90": the optimization class, from FirstClass to LastClass.
inline constexpr char ClassCode[] = "90";
inline constexpr FixedField Class{4, 1};
inline constexpr int FirstClass = 1;
inline constexpr int LastClass = 3;

// "91": the cut width. NotGiven is the optimizer's value for a cut width (and a class)
// before its line is read, so a cut width of NotGiven counts as not given.
inline constexpr char CutWidthCode[] = "91";
inline constexpr FixedField CutWidth{4, 3};
inline constexpr int NotGiven = 999;

// The user info closes the stock and order lines: it runs from its column to the line end,
// the optimizer keeps its first `width` characters and the editor pads it to them.
inline constexpr FixedField UserInfo{30, 50};

// "01": a stock row, its quantity of bars of one length and its butt-ends.
inline constexpr char StockCode[] = "01";
inline constexpr FixedField StockLength{4, 7};
inline constexpr FixedField StockLeftEnd{12, 5};
inline constexpr FixedField StockRightEnd{18, 5};
inline constexpr FixedField StockQuantity{24, 5};
// In the order of the line, which is the order of the stock list's columns.
inline constexpr std::array StockFields{StockLength, StockLeftEnd, StockRightEnd, StockQuantity, UserInfo};

// "11": an order row, its quantity of pieces of one length and where they go.
inline constexpr char OrderCode[] = "11";
inline constexpr FixedField OrderLength{4, 7};
inline constexpr FixedField OrderQuantity{12, 5};
inline constexpr FixedField OrderRack{18, 5};
inline constexpr FixedField OrderCell{24, 5};
// In the order of the line, which is the order of the order list's columns.
inline constexpr std::array OrderFields{OrderLength, OrderQuantity, OrderRack, OrderCell, UserInfo};

// The values the optimizer refuses besides the limits above and a number it cannot read:
// a stock bar's length and its usable length (the length less both butt-ends), and a
// piece's length, must each be above 0.
constexpr int UsableLength(int length, int leftEnd, int rightEnd)
{
    return length - leftEnd - rightEnd;
}

constexpr bool LengthAccepted(int length)
{
    return length > 0;
}
} // namespace TaskFormat
