#pragma once

// The literal piece order, searches, optimisation and result writer: every scan covers
// all pieces 1..pieceCount. The tests and benchmarks compare the program's fast core
// with them; they are not part of the program.

#include "tasktables.h"

#include <cstdint>
#include <string>

namespace reference
{

constexpr std::int64_t BestLeftoverStart = 9999999;
constexpr std::int64_t ShortestStart = 99999999;

struct Fit {
    int fitSecond = 0;
    int fitThird = 0;
    std::int64_t fitLeftover = 0;
};

inline const std::string ResultFileName = "dravik.res";

void SortPieces(TaskTables& t);
bool AnyPieceUnplaced(const TaskTables& t);
int FindBestSingle(const TaskTables& t, std::int64_t room, Fit& fit);
int FindBestPair(const TaskTables& t, std::int64_t room, Fit& fit);
int FindBestTriple(const TaskTables& t, std::int64_t room, Fit& fit, Host& host);

void Optimize(Job& job);
bool AllPiecesPlaced(Job& job);

void WriteResultFile(Job& job);
void WriteFailureResult(const std::string& folder, const std::string& text);

} // namespace reference
