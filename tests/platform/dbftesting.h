#pragma once

// Helpers for tests of the dBase tables: the faults a workshop PC meets (a file system
// that takes no more bytes, a file without write permission) and a reading of a table by
// another program.

#include "fsizelimit.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QStringList>
#include <QTest>

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

// Lowers the override of file permissions for root while it lives, so that a folder
// without write permission refuses new files to the tests as it does to other users.
class WithoutPermissionOverride
{
public:
    WithoutPermissionOverride()
    {
        if (::syscall(SYS_capget, &header_, data_) != 0)
            return;
        __user_cap_data_struct lowered[2] = {data_[0], data_[1]};
        lowered[0].effective &= ~(1u << CAP_DAC_OVERRIDE);
        ::syscall(SYS_capset, &header_, lowered);
    }
    ~WithoutPermissionOverride() { ::syscall(SYS_capset, &header_, data_); }
    WithoutPermissionOverride(const WithoutPermissionOverride&) = delete;
    WithoutPermissionOverride& operator=(const WithoutPermissionOverride&) = delete;

private:
    __user_cap_header_struct header_{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data_[2]{};
};

// The two kinds of folder a table is saved in, as the rows of a test table (column
// "inPlace"): one that takes a new file, and one that takes none.
inline void AddFolderRows()
{
    QTest::addColumn<bool>("inPlace");
    QTest::addRow("new file renamed over the table") << false;
    QTest::addRow("folder takes no new file") << true;
}

// While it lives, `folder` takes no new file where `refuse`: its write permission is taken
// away and root's override lowered.
class NoNewFiles
{
public:
    NoNewFiles(const QString& folder, bool refuse) : folder_(folder)
    {
        if (refuse)
            QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner);
    }
    ~NoNewFiles() { QFile::setPermissions(folder_, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner); }
    NoNewFiles(const NoNewFiles&) = delete;
    NoNewFiles& operator=(const NoNewFiles&) = delete;

    // False where this user may create a file in the folder all the same.
    bool Refuses() const
    {
        QFile probe(folder_ + "/probe");
        if (!probe.open(QIODevice::WriteOnly))
            return true;
        probe.remove();
        return false;
    }

private:
    QString folder_;
    WithoutPermissionOverride lowered_;
};

// The live records of the table at `path` as Debian's dbfread reads them, each as its
// fields' values joined by "|" (text stripped of blanks, a blank number empty); an entry
// "error: ..." when the reader fails.
inline QStringList DbfreadRecords(const QString& path)
{
    const char* script = R"(
import json, sys
from dbfread import DBF
records = ['|'.join('' if v is None else str(v).strip() for v in r.values()) for r in DBF(sys.argv[1], encoding='utf-8')]
print(json.dumps(records))
)";
    QProcess process;
    process.start("/usr/bin/python3", {"-c", script, path});
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return {"error: " + QString::fromUtf8(process.readAllStandardError())};
    QStringList records;
    for (const QJsonValue& record : QJsonDocument::fromJson(process.readAllStandardOutput()).array())
        records << record.toString();
    return records;
}
