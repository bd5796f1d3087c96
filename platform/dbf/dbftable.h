#pragma once

// A small dBase IV table engine: files with version byte 0x03, no memo, no index. It
// writes character (C) fields and integers into numeric (N) fields; fields of the other
// types of such files (float F, date D, logical L) are read as text and otherwise carried
// as their bytes, and so is a number with decimals. Other dBase readers open the files.
//
// Usage:
//     DbfTable table({{"ID", FieldType::Character, 40}, {"Q", FieldType::Numeric, 10}});
//     table.Open(folder / "stock.dbf");       // created from the fields when missing
//     for (table.First(); !table.Eof(); table.Next())
//         use(table.ReadText("ID"), table.ReadInt("Q"));
//     table.Append();
//     table.SetFields({"steel", 12});         // or SetText / SetInt by name
//     table.Post();                           // on disk before Post returns
//     table.Close();
//
// Behaviour worth knowing:
// - Open locks the file exclusively, with flock() and with a POSIX record lock (fcntl), so
//   that programs using either kind are kept out; a second opener, also in the same
//   process, gets a DbfError naming the file. Close (or the destructor) releases it.
// - A table whose header's language-driver byte names a single-byte code page is read and
//   written in that code page only; a text with a character it cannot hold is refused.
//   In other tables (naming none, or a multi-byte code page) character fields are read
//   as UTF-8 where their bytes are strictly UTF-8, else as Windows-1252, and texts are
//   written as UTF-8, except in a table that holds such Windows-1252 text: there a text
//   goes in Windows-1252 where that form fits its field and cannot be taken for UTF-8,
//   so the program that keeps the table in that code page reads it back. Nothing
//   becomes U+FFFD.
// - Deleted records are hidden: First, Next, Locate and RecordCount skip records carrying
//   the deleted flag, and Delete makes the next record current, so "delete or move on"
//   loops visit every record once. Pack removes the deleted records from the file.
// - Every change reaches the disk before the call returns, unless changes are held: Post
//   writes the record, then the header's record count and date, and syncs; Delete writes
//   the flag and syncs; Pack writes the whole table at once, so that after a crash or a
//   failed write at any moment the next Open finds the old table or the new one, whole
//   (see durablefile.h for how, also in a folder that takes no new file). Every write
//   clears the header's production-index flag, as no index is kept.
// - A header that counts one record fewer than the file holds (a crash between writing a
//   record and counting it) is accepted: the uncounted record is read when it is whole,
//   as other readers read it, and counted by the next write; a part of one is ignored.
//   So are zero bytes after the end mark (programs that pad the file to a block size
//   leave them). A file holding more uncounted records is refused as damaged.
// - HoldChanges makes a series of changes all or nothing: they stay in memory until Pack
//   writes the whole table at once.
// - Any failure is a DbfError whose text names the file (and the field, where one is
//   concerned). A failed Post leaves the record unposted and the file's record count as
//   it was; a file that is not a valid table is refused at Open and never written to.

#include "codepage.h"

#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

// Raised for every failure of the table engine; the text names the file.
class DbfError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// The field types; the letters are those of the file. Only character and numeric fields
// take values (SetText, SetInt); a new record leaves the others blank.
enum class FieldType : char { Character = 'C', Numeric = 'N', Float = 'F', Date = 'D', Logical = 'L' };

// A field definition. Names have 1 to 10 letters, digits or underscores and are
// stored as given; lookups by name ignore the case of A to Z. Size in bytes:
// character 1 to 254, the other types 1 to 20.
struct FieldDef {
    std::string name;
    FieldType type;
    int size;
};

// How Locate compares texts.
enum class Match {
    Exact,      // byte for byte
    IgnoreCase, // folding A to Z only; every other character must match exactly
};

// A value for SetFields: text for a character field, a number for a numeric one.
using FieldValue = std::variant<std::string, std::int32_t>;

class DbfTable
{
public:
    // `fields` and `languageDriver` (the header byte that names the code page, 0 for
    // none) are used only to create a missing file; an existing file keeps its own.
    explicit DbfTable(std::vector<FieldDef> fields, int languageDriver = 0);
    ~DbfTable();
    DbfTable(const DbfTable&) = delete;
    DbfTable& operator=(const DbfTable&) = delete;

    // Opens `file` exclusively (closing a table open before) and makes the first record
    // current. A missing file is created empty from the field definitions, unless the
    // table is read-only.
    void Open(const std::filesystem::path& file);
    // Releases the file; a record appended or edited but not posted is dropped.
    void Close();
    bool IsOpen() const { return fd_ >= 0; }

    // While read-only, every write (Append, Edit, Post, Delete, Pack) raises DbfError. May
    // be set before or after Open; set before Open, the file is opened for reading only
    // and stays read-only until it is opened again.
    void SetReadOnly(bool readOnly) { readOnly_ = readOnly; }

    // The fields of the open file, in file order.
    const std::vector<FieldDef>& Fields() const { return fields_; }
    // The open file's language-driver byte, which names its code page; 0 names none.
    int LanguageDriver() const;

    // Records not marked deleted.
    int RecordCount() const;

    // Navigation over the records not marked deleted, in file order. Eof is true when
    // there is no current record: on an empty table and after moving past the last one.
    void First();
    void Next();
    bool Eof() const;

    // The current record's field as text, trailing blanks removed (in a field of another
    // type than character, leading blanks too). While a record is appended or edited, its values.
    std::string ReadText(const std::string& field) const;
    // The current record's field as an integer (the fixed-column text-to-integer rule on
    // the trimmed text); a blank field or other text raises DbfError naming the field.
    std::int32_t ReadInt(const std::string& field) const;

    // The current record's number: its place in the file, from 0, deleted records counted.
    // It stays with the record until Pack.
    std::size_t RecordNumber() const;
    // Makes the record of that number current at once; a number the file does not hold,
    // or a deleted record, raises DbfError.
    void GoToRecord(std::size_t number);

    // Makes current the first record, from the start of the table, whose field text with
    // blanks and control characters removed at both ends equals `value`. Without a match
    // the current record stays and the result is false.
    bool Locate(const std::string& field, const std::string& value, Match match);

    // Starts a new blank record (it becomes current once posted), a new record holding the
    // current record's values, or the editing of the current record. Set its fields, then
    // Post. Navigation, Delete and Pack are refused while a record is unposted.
    void Append();
    void AppendCopy();
    void Edit();
    // Character fields keep the text in the table's encoding (see above), cut to the
    // field's size in bytes, never within a character. A number too wide for its field,
    // or a text with a character the code page the header names cannot hold, raises
    // DbfError naming the field; nothing is set then (for SetFields: no field at all).
    void SetText(const std::string& field, const std::string& text);
    void SetInt(const std::string& field, std::int32_t value);
    // Sets the first values.size() fields in field order.
    void SetFields(const std::vector<FieldValue>& values);
    // Raises DbfError naming the field where the character field `field` cannot take
    // `text` whole: SetText would cut it or refuse it. For texts a cut must not change.
    void CheckFits(const std::string& field, const std::string& text) const;
    // Writes the appended or edited record through to the disk.
    void Post();
    // Drops the appended or edited record unposted; the table is browsed again, the
    // current record as before Append or Edit. Without such a record nothing happens.
    void Cancel();

    // Marks the current record deleted on disk; the next record becomes current.
    void Delete();
    // From now until Pack, Post and Delete change the table in memory only, and Pack
    // writes the whole table at once; Close before Pack drops the changes. So a failure
    // at any step leaves the file as it was before, or, once Pack has written it, holding
    // every change.
    void HoldChanges();
    // Removes the deleted records and writes the table whole: as a new file renamed over
    // the table where the folder takes one and it keeps the table's group and mode, else
    // in place. A symbolic link is followed: the file it points to is packed. The first
    // record becomes current. After a failure that may have let the new table through,
    // the table is read-only until it is opened again.
    void Pack();

private:
    enum class State { Browse, Append, Edit };

    const std::vector<FieldDef> definitions_;
    const int languageDriver_;
    std::filesystem::path path_;
    int fd_ = -1;
    bool readOnly_ = false;
    bool readOnlyFile_ = false; // opened for reading only, or to be read again
    bool holding_ = false;      // Post and Delete wait for Pack
    State state_ = State::Browse;
    std::string header_; // as in the file, up to the header length
    std::vector<FieldDef> fields_;
    std::vector<int> offsets_; // of each field within a record
    int headerLength_ = 0;
    int recordLength_ = 0;
    std::vector<std::string> records_; // every record of the file, deleted flag first
    std::size_t current_ = 0;          // records_.size() when there is no current record
    std::string buffer_;               // the record being appended or edited
    CodePage codePage_;                // of the character fields

    [[noreturn]] void Fail(const std::string& what) const;
    void CreateFile() const;
    void ReadFile();
    bool HoldsCodePageText() const;
    void CheckOpen() const;
    void CheckWritable() const;
    void CheckBrowsing() const;
    void CheckEditing() const;
    const std::string& CurrentRecord() const;
    std::size_t NextLive(std::size_t from) const;
    int FieldIndex(const std::string& field) const;
    std::string FieldBytes(const std::string& record, int index) const;
    std::string Stored(int index, const std::string& text) const;
    std::string EncodeText(int index, const std::string& text) const;
    std::string EncodeInt(int index, std::int32_t value) const;
    std::string EncodeValue(int index, const FieldValue& value) const;
    void Store(int index, const std::string& bytes);
    bool Matches(std::size_t record, int index, const std::string& value, Match match) const;
    std::int64_t RecordOffset(std::size_t record) const;
    void WriteAt(std::int64_t offset, const std::string& bytes) const;
    void WriteHeader(std::size_t count);
};
