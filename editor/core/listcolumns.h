#pragma once

// The columns of the editor's two lists, counted from 0, as the windows show them and
// the task file, the report's check, the totals, the stock table and the write-off read
// them.

namespace StockColumn
{
inline constexpr int Length = 0;
inline constexpr int LeftButtEnd = 1;
inline constexpr int RightButtEnd = 2;
inline constexpr int Quantity = 3;
inline constexpr int Info = 4;
} // namespace StockColumn

namespace OrderColumn
{
inline constexpr int Length = 0;
inline constexpr int Quantity = 1;
inline constexpr int Rack = 2;
inline constexpr int Cell = 3;
inline constexpr int Info = 4;
} // namespace OrderColumn
