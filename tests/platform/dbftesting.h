#pragma once

// Helpers for tests of the dBase tables: the faults a workshop PC meets (a file system
// that takes no more bytes, a file without write permission) and a reading of a table by
// another program.

#include "fsizelimit.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QStringList>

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
