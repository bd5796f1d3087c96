#pragma once

// Helpers shared by the tests of the optimizer core: a host that records what the core
// tells it, language texts that name their entry, and builders of task lines and tables.

#include "fixedcolumn.h"
#include "tasktables.h"

#include <QStringList>
#include <QTemporaryDir>

#include <functional>
#include <string>
#include <vector>

class RecordingHost : public Host
{
public:
    void WriteLog(const std::string& message) override
    {
        log << QString::fromStdString(Trim(message));
        if (onLog)
            onLog();
    }
    void SetProgressRange(std::int64_t maximum) override { progressMax = maximum; }
    void SetProgressPosition(std::int64_t position) override { progressPositions.push_back(position); }
    void ProcessMessages() override
    {
        ++messageRounds;
        if (onMessages)
            onMessages();
    }

    QStringList log;
    std::int64_t progressMax = -1;
    std::vector<std::int64_t> progressPositions;
    int messageRounds = 0;
    std::function<void()> onMessages;
    std::function<void()> onLog;
};

// Entry n reads "En"; the two failure lines begin with "!!".
inline MessageTexts EntryTexts()
{
    MessageTexts texts;
    for (int n = 0; n < int(texts.size()); ++n)
        texts[n] = "E" + std::to_string(n);
    texts[6] = "!!E6";
    texts[22] = "!!E22";
    return texts;
}

// A job over fresh tables, a recording host and a temporary folder.
struct CoreFixture {
    CoreFixture() : job{tables, host, texts, dir.path().toStdString() + "/"} {}

    QString ResultPath() const { return dir.filePath("dravik.res"); }

    QByteArray ResultFile() const
    {
        QFile file(ResultPath());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // Bars of the given usable lengths, without butt-ends.
    void SetBars(const std::vector<int>& lengths)
    {
        tables.stockCount = int(lengths.size());
        for (int b = 1; b <= tables.stockCount; ++b) {
            tables.stockLength[b] = lengths[b - 1];
            tables.stockUsable[b] = lengths[b - 1];
        }
    }

    // Pieces of the given lengths, unplaced, and the totals.
    void SetPieces(const std::vector<int>& lengths)
    {
        tables.pieceCount = int(lengths.size());
        tables.totalOrder = 0;
        for (int p = 1; p <= tables.pieceCount; ++p) {
            tables.pieceLength[p] = lengths[p - 1];
            tables.pieceBar[p] = 0;
            tables.totalOrder += lengths[p - 1];
        }
    }

    // A pool for the searches: the pieces at the `placed` positions sit on bar 1.
    void SetPool(const std::vector<int>& lengths, const std::vector<int>& placed, int cutWidth)
    {
        SetPieces(lengths);
        Place(placed, 1);
        tables.cutWidth = cutWidth;
    }

    // Places the pieces at the given positions on bar b.
    void Place(const std::vector<int>& positions, int b)
    {
        for (int p : positions)
            tables.pieceBar[p] = b;
    }

    QTemporaryDir dir;
    TaskTables tables;
    RecordingHost host;
    MessageTexts texts = EntryTexts();
    Job job;
};

inline std::string StockLine(const std::string& length, const std::string& left, const std::string& right,
                             const std::string& quantity, const std::string& info = "")
{
    return "01 " + PadRight(length, 8) + PadRight(left, 6) + PadRight(right, 6) + PadRight(quantity, 6) +
           PadRight(info, 50);
}

inline std::string OrderLine(const std::string& length, const std::string& quantity, const std::string& rack = "",
                             const std::string& cell = "", const std::string& info = "")
{
    return "11 " + PadRight(length, 8) + PadRight(quantity, 6) + PadRight(rack, 6) + PadRight(cell, 6) +
           PadRight(info, 50);
}
