#include "dbftable.h"

#include <QDate>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

// Another program reads our tables: Debian's dbfread, run by Debian's own Python.
namespace
{

const QString Python = "/usr/bin/python3";
constexpr int TimeLimitMs = 60000;

// Prints each table given on the command line as JSON: its version, date, field
// descriptors, live records and number of deleted records.
const char* ReaderScript = R"(
import json, sys
from dbfread import DBF
tables = {}
for path in sys.argv[1:]:
    table = DBF(path, encoding='utf-8')
    tables[path.rsplit('/', 1)[-1]] = {
        'version': table.header.dbversion,
        'date': table.date.isoformat(),
        'fields': [[f.name, f.type, f.length, f.decimal_count] for f in table.fields],
        'records': [list(record.values()) for record in table],
        'deleted': len(list(table.deleted)),
    }
print(json.dumps(tables))
)";

// Prints each table given on the command line as JSON: its live records with every field
// as its bytes (read as Latin-1, blanks stripped), its number of deleted records and the
// production-index flag and language driver of its header.
const char* RawReaderScript = R"(
import json, sys
from dbfread import DBF
tables = {}
for path in sys.argv[1:]:
    table = DBF(path, raw=True)
    tables[path.rsplit('/', 1)[-1]] = {
        'records': [[value.decode('latin-1').strip() for value in record.values()] for record in table],
        'deleted': len(list(table.deleted)),
        'index': table.header.mdx_flag,
        'language': table.header.language_driver,
    }
print(json.dumps(tables))
)";

// Prints each table given on the command line as JSON: its live records, text read in the
// code page that the header's language driver names, as the programs keeping it read it.
const char* CodePageReaderScript = R"(
import json, sys
from dbfread import DBF
print(json.dumps({path.rsplit('/', 1)[-1]: [list(record.values()) for record in DBF(path)] for path in sys.argv[1:]}))
)";

const std::vector<FieldDef> StockFields = {{"ID", FieldType::Character, 40},   {"Q", FieldType::Numeric, 10},
                                           {"length", FieldType::Numeric, 10}, {"addinfo", FieldType::Character, 50},
                                           {"bl", FieldType::Numeric, 10},     {"br", FieldType::Numeric, 10}};
const std::vector<FieldDef> MaterialFields = {{"ID", FieldType::Character, 40}, {"MinLength", FieldType::Numeric, 10}};
const std::vector<FieldDef> TypeFields = {{"ID", FieldType::Character, 40}, {"CutWidth", FieldType::Numeric, 10}};

// Runs the Python interpreter with `arguments`; false when it fails or takes too long.
bool RunPython(const QStringList& arguments, QByteArray& output)
{
    QProcess process;
    process.start(Python, arguments);
    if (!process.waitForFinished(TimeLimitMs)) {
        process.kill();
        process.waitForFinished();
        return false;
    }
    output = process.readAllStandardOutput();
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        output += process.readAllStandardError();
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

void WriteTable(const QString& path, const std::vector<FieldDef>& fields,
                const std::vector<std::vector<FieldValue>>& rows, int languageDriver = 0)
{
    DbfTable table(fields, languageDriver);
    table.Open(path.toStdString());
    for (const std::vector<FieldValue>& row : rows) {
        table.Append();
        table.SetFields(row);
        table.Post();
    }
}

// Rewrites the bytes of `path` as `change` edits them.
void ChangeBytes(const QString& path, const std::function<void(QByteArray&)>& change)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadWrite));
    QByteArray bytes = file.readAll();
    change(bytes);
    QVERIFY(file.resize(0));
    QCOMPARE(file.write(bytes), bytes.size());
}

QJsonArray Descriptors(const std::vector<FieldDef>& fields)
{
    QJsonArray descriptors;
    for (const FieldDef& field : fields)
        descriptors.append(
            QJsonArray({QString::fromStdString(field.name), QString(QChar(char(field.type))), field.size, 0}));
    return descriptors;
}

} // namespace

class TestDbfRead : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void readsEditorTables();
    void readsTablesOtherProgramsWroteAfterChanges();
    void readsCodePageTablesInTheirCodePage();
};

void TestDbfRead::initTestCase()
{
    QByteArray output;
    // The setup script installs both, so a missing reader is a failed setup.
    QVERIFY2(QFile::exists(Python) && RunPython({"-c", "import dbfread"}, output),
             "needs /usr/bin/python3 with dbfread (Debian python3-dbfread)");
}

void TestDbfRead::readsEditorTables()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString stock = dir.filePath("stock.dbf");
    const QString material = dir.filePath("material.dbf");
    const QString types = dir.filePath("types.dbf");
    const QDate before = QDate::currentDate();

    const std::string longId(45, 'x');
    const std::string longInfo = "Ø " + std::string(60, 'a');
    WriteTable(stock, StockFields,
               {{"stahl 40x40", 3, 6000, "Länge ±5 mm — Lager Nord", 10, 15},
                {"gone", 1, 1, "deleted before reading", 1, 1},
                {"", 0, 0, "", 0, 0},
                {longId, 2147483647, -999999999, longInfo, 1, 2}});
    {
        DbfTable table(StockFields);
        table.Open(stock.toStdString());
        QVERIFY(table.Locate("ID", "gone", Match::Exact));
        table.Delete();
    }
    WriteTable(material, MaterialFields, {{"Stahl S235", 300}, {"Älu ✓", -5}});
    WriteTable(types, TypeFields, {{"Bandsäge", 2}, {"laser", 0}});

    QByteArray output;
    QVERIFY2(RunPython({"-c", ReaderScript, stock, material, types}, output), output.constData());
    const QJsonObject tables = QJsonDocument::fromJson(output).object();
    const QDate after = QDate::currentDate();
    QCOMPARE(tables.keys(), QStringList({"material.dbf", "stock.dbf", "types.dbf"}));

    const QJsonObject expected[] = {
        {{"name", "stock.dbf"},
         {"fields", Descriptors(StockFields)},
         {"records",
          QJsonArray({QJsonArray({"stahl 40x40", 3, 6000, "Länge ±5 mm — Lager Nord", 10, 15}),
                      QJsonArray({"", 0, 0, "", 0, 0}),
                      QJsonArray({QString(40, 'x'), 2147483647, -999999999, "Ø " + QString(47, 'a'), 1, 2})})},
         {"deleted", 1}},
        {{"name", "material.dbf"},
         {"fields", Descriptors(MaterialFields)},
         {"records", QJsonArray({QJsonArray({"Stahl S235", 300}), QJsonArray({"Älu ✓", -5})})},
         {"deleted", 0}},
        {{"name", "types.dbf"},
         {"fields", Descriptors(TypeFields)},
         {"records", QJsonArray({QJsonArray({"Bandsäge", 2}), QJsonArray({"laser", 0})})},
         {"deleted", 0}},
    };
    for (const QJsonObject& table : expected) {
        const QJsonObject read = tables[table["name"].toString()].toObject();
        QCOMPARE(read["version"].toInt(), 3);
        const QDate date = QDate::fromString(read["date"].toString(), Qt::ISODate);
        QVERIFY2(date == before || date == after, qPrintable(read["date"].toString()));
        QCOMPARE(read["fields"].toArray(), table["fields"].toArray());
        QCOMPARE(read["records"].toArray(), table["records"].toArray());
        QCOMPARE(read["deleted"].toInt(), table["deleted"].toInt());
    }
}

// Tables as another dBase program leaves them (Windows-1252 text, a blank number, a
// production-index flag, a record written but not counted, a symbolic link) read back
// with the other reader after the engine changed them as the editor does; the record
// not counted is kept.
void TestDbfRead::readsTablesOtherProgramsWroteAfterChanges()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(QDir(dir.path()).mkdir("elsewhere"));
    const QString stock = dir.filePath("stock.dbf");
    const QString material = dir.filePath("material.dbf");
    const QString target = dir.filePath("elsewhere/material.dbf");
    WriteTable(stock, StockFields,
               {{"m#rz", 2, 1000, "Tr#ger", 0, 0},
                {"m#rz", 0, 500, "blank Q", 0, 0},
                {"steel", 1, 700, "x", 0, 0},
                {"crash", 9, 9, "not counted", 9, 9}});
    ChangeBytes(stock, [](QByteArray& bytes) {
        bytes.replace('#', '\xE4');
        bytes.replace(32 + 6 * 32 + 1 + 131 + 41, 10, QByteArray(10, ' ')); // blank Q
        bytes[4] = 3;                                                       // the last record not counted
        bytes[28] = 1;                                                      // a production index
        bytes[29] = 0x57;                                                   // Windows-1252
    });
    WriteTable(target, MaterialFields, {{"M#rz", 300}, {"gone", 1}});
    ChangeBytes(target, [](QByteArray& bytes) { bytes.replace('#', '\xE4'); });
    QVERIFY(QFile::link(target, material));

    {
        DbfTable table(StockFields);
        table.Open(stock.toStdString());
        QVERIFY(table.Locate("ID", "märz", Match::Exact));
        QCOMPARE(table.ReadText("addinfo"), "Träger");
        table.Delete();
        table.Append();
        table.SetFields({"märz", 3, 1000, "Träger", 0, 0});
        table.Post();
        table.Pack();
    }
    {
        DbfTable table(MaterialFields);
        table.Open(material.toStdString());
        QVERIFY(table.Locate("ID", "gone", Match::Exact));
        table.Delete();
        table.Pack();
    }

    QByteArray output;
    QVERIFY2(RunPython({"-c", RawReaderScript, stock, material}, output), output.constData());
    const QJsonObject tables = QJsonDocument::fromJson(output).object();
    const QJsonObject expected[] = {
        {{"name", "stock.dbf"},
         {"records", QJsonArray({QJsonArray({"m\u00E4rz", "", "500", "blank Q", "0", "0"}),
                                 QJsonArray({"steel", "1", "700", "x", "0", "0"}),
                                 QJsonArray({"crash", "9", "9", "not counted", "9", "9"}),
                                 QJsonArray({"m\u00E4rz", "3", "1000", "Tr\u00E4ger", "0", "0"})})},
         {"language", 0x57}},
        {{"name", "material.dbf"}, {"records", QJsonArray({QJsonArray({"M\u00E4rz", "300"})})}, {"language", 0}},
    };
    for (const QJsonObject& table : expected) {
        const QJsonObject read = tables[table["name"].toString()].toObject();
        QCOMPARE(read["records"].toArray(), table["records"].toArray());
        QCOMPARE(read["deleted"].toInt(), 0);
        QCOMPARE(read["index"].toInt(), 0);
        QCOMPARE(read["language"].toInt(), table["language"].toInt());
    }
    QVERIFY(QFileInfo(material).isSymLink());
}

// Tables whose headers name a code page hold the engine's texts in that code page, cut
// there where too long, so a program reading by the header reads them as written.
void TestDbfRead::readsCodePageTablesInTheirCodePage()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString dos = dir.filePath("dos866.dbf");
    const QString cyrillic = dir.filePath("stock.dbf");
    const QString western = dir.filePath("west1252.dbf");
    WriteTable(dos, MaterialFields, {{"тип", 1}}, 0x26);
    WriteTable(cyrillic, StockFields, {{"Швеллер горячекатаный 10П", 2, 6000, "первая", 0, 0}}, 0xC9);
    WriteTable(western, MaterialFields, {{"Rohr Ø¾", 3}, {QString(45, QChar(0xE9)).toStdString(), 4}}, 0x57);

    QByteArray output;
    QVERIFY2(RunPython({"-c", CodePageReaderScript, dos, cyrillic, western}, output), output.constData());
    const QJsonObject tables = QJsonDocument::fromJson(output).object();
    QCOMPARE(tables["dos866.dbf"].toArray(), QJsonArray({QJsonArray({"тип", 1})}));
    QCOMPARE(tables["stock.dbf"].toArray(),
             QJsonArray({QJsonArray({"Швеллер горячекатаный 10П", 2, 6000, "первая", 0, 0})}));
    QCOMPARE(tables["west1252.dbf"].toArray(),
             QJsonArray({QJsonArray({"Rohr Ø¾", 3}), QJsonArray({QString(40, QChar(0xE9)), 4})}));
}

QTEST_GUILESS_MAIN(TestDbfRead)
#include "tst_dbfread.moc"
