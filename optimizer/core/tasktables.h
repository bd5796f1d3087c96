#pragma once

// The tables of one task: stock bars and pieces after expanding their quantities,
// numbered from 1, and the values every step of a run shares.

#include "taskformat.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// Capacity of the bar table and of the piece table.
constexpr int MaxItems = TaskFormat::MaxItems;

struct TaskTables {
    TaskTables();

    // Stock bars 1..stockCount, in task order.
    int stockCount = 0;
    std::vector<int> stockLength;
    std::vector<int> stockLeftEnd;
    std::vector<int> stockRightEnd;
    std::vector<int> stockUsable;
    std::vector<std::string> stockInfo;
    std::vector<bool> barDone;

    // Pieces 1..pieceCount; pieceBar is the bar a piece is cut from, 0 while unplaced.
    int pieceCount = 0;
    std::vector<int> pieceLength;
    std::vector<std::string> pieceRack;
    std::vector<std::string> pieceCell;
    std::vector<std::string> pieceInfo;
    std::vector<int> pieceBar;

    // Both TaskFormat::NotGiven until their lines are read.
    int optClass = TaskFormat::NotGiven;
    int cutWidth = TaskFormat::NotGiven;
    std::int64_t totalStock = 0;
    std::int64_t totalOrder = 0;
};

// Language entries 0..25: the texts of the log messages and failure lines.
using MessageTexts = std::array<std::string, 26>;

// What the run needs from the program that hosts it.
class Host
{
public:
    virtual ~Host() = default;
    virtual void WriteLog(const std::string& message) = 0;
    virtual void SetProgressRange(std::int64_t maximum) = 0;
    virtual void SetProgressPosition(std::int64_t position) = 0;
    // Lets the window repaint and deliver a Cancel click.
    virtual void ProcessMessages() = 0;

    // True while the run may go on; cleared by rejections, failures and Cancel.
    bool runFlag = false;
};

// Everything one run works on. `folder` holds the result file; it ends with a separator.
struct Job {
    TaskTables& tables;
    Host& host;
    const MessageTexts& texts;
    std::string folder;

    void Log(int entry) { host.WriteLog(texts[entry]); }
    void Log(int entry, int lineNumber) { host.WriteLog(texts[entry] + " " + std::to_string(lineNumber)); }
    // Logs the entry (with the line number) and ends the run.
    void Stop(int entry)
    {
        Log(entry);
        host.runFlag = false;
    }
    void Stop(int entry, int lineNumber)
    {
        Log(entry, lineNumber);
        host.runFlag = false;
    }
};
