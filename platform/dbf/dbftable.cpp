/*
 * Holds a dBase IV table without memo entirely in memory. Open locks the file and then reads and
 * checks the header, the field descriptors and every record, including one uncounted trailing
 * record that a crash may leave. Browsing moves current_ over live records. Append, AppendCopy and
 * Edit copy a record into buffer_, and the Set methods encode values into it. Post then writes the
 * record before the header count, with an fsync after each write, unless HoldChanges is in effect;
 * held changes reach the file only through Pack, which rewrites the whole table without deleted
 * records. Text passes through the table's CodePage in both directions.
 */
#include "dbftable.h"
#include "durablefile.h"

#include "fixedcolumn.h"
#include "textbytes.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <optional>
#include <string_view>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace
{

// ReadFile rejects a file whose first byte differs from this version byte.
constexpr char Version = 0x03;
// Ends the list of field descriptors in the header.
constexpr char Terminator = 0x0D;
// Written after the last record.
constexpr char EndOfFile = 0x1A;
// The first byte of each record is its deleted flag, one of these two values.
constexpr char Deleted = '*';
constexpr char Live = ' ';
// Each field descriptor holds the name in its first 11 bytes, the type at 11, the size at 16 and
// the decimal count at 17.
constexpr int PrefixLength = 32;
constexpr int DescriptorLength = 32;
constexpr int NameLength = 11;
// Offsets, within the 32-byte prefix, of the production-index flag and the language-driver byte.
constexpr int IndexFlagAt = 28;
constexpr int LanguageDriverAt = 29;

std::string SystemError()
{
    return std::strerror(errno);
}

// Read unsigned, so bytes above 0x7F give 128..255 rather than negative values.
int Byte(const std::string& bytes, std::size_t at)
{
    return static_cast<unsigned char>(bytes[at]);
}

// Little-endian: the bytes 0x20 0x01 give 0x0120 = 288.
int Word(const std::string& bytes, std::size_t at)
{
    return Byte(bytes, at) | Byte(bytes, at + 1) << 8;
}

// Returned as int64, so a 32-bit count above INT_MAX stays positive.
std::int64_t Long(const std::string& bytes, std::size_t at)
{
    return Word(bytes, at) | static_cast<std::int64_t>(Word(bytes, at + 2)) << 16;
}

// Only the low 16 bits are stored, low byte first; higher bits are dropped.
void PutWord(std::string& bytes, std::size_t at, std::uint32_t value)
{
    bytes[at] = static_cast<char>(value & 0xFF);
    bytes[at + 1] = static_cast<char>(value >> 8 & 0xFF);
}

void PutLong(std::string& bytes, std::size_t at, std::uint32_t value)
{
    PutWord(bytes, at, value & 0xFFFF);
    PutWord(bytes, at + 2, value >> 16);
}

// Stamps the date of last update and the record count into a table header, and clears
// the flag of a production index: the engine never updates an index.
void StampHeader(std::string& header, std::size_t count)
{
    header[IndexFlagAt] = 0;
    std::time_t now = std::time(nullptr);
    std::tm date{};
    localtime_r(&now, &date);
    // tm_year already counts from 1900; the modulo keeps the value within one byte.
    header[1] = static_cast<char>(date.tm_year % 256);
    header[2] = static_cast<char>(date.tm_mon + 1);
    header[3] = static_cast<char>(date.tm_mday);
    // Bytes 4 to 7 take the count the caller passes; WriteHeader's callers pass every record in
    // the file, deleted ones included.
    PutLong(header, 4, static_cast<std::uint32_t>(count));
}

char Lower(char c)
{
    // ASCII-only and independent of the locale, so field names compare the same everywhere.
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool SameIgnoringCase(const std::string& a, const std::string& b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (Lower(a[i]) != Lower(b[i]))
            return false;
    return true;
}

bool IsValidName(const std::string& name)
{
    // At most 10 characters, so a zero byte always follows the name in its 11-byte slot.
    if (name.empty() || name.size() >= NameLength)
        return false;
    for (char c : name)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_'))
            return false;
    return true;
}

int MaxSize(FieldType type)
{
    // A character field takes up to 254 bytes; every other type takes up to 20.
    return type == FieldType::Character ? 254 : 20;
}

// True for the letter of a field type that a dBase IV table without memo may hold.
bool IsFieldType(char type)
{
    return std::string_view("CNFDL").find(type) != std::string_view::npos;
}

// True for the deleted flag of a record, live or deleted.
bool IsFlag(char flag)
{
    return flag == Live || flag == Deleted;
}

// Locks the whole file against every other opening: flock() keeps out the programs that
// use it, the fcntl() record lock those that use POSIX locks. The lock of the open file
// description kind conflicts with both POSIX kinds and, unlike the per-process kind, stays
// when another descriptor of the file in this process is closed.
bool LockFile(int fd, bool forWriting)
{
    struct flock whole {
    };
    whole.l_type = forWriting ? F_WRLCK : F_RDLCK;
    whole.l_whence = SEEK_SET;
    // Both locks fail at once instead of waiting on a table that is already locked. The zeroed
    // l_start and l_len cover the whole file however far it grows.
    return ::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::fcntl(fd, F_OFD_SETLK, &whole) == 0;
}

// True where `bytes` hold the end mark at `end`, followed by zero bytes only, as programs
// that pad a table to a block size write it.
bool IsPadding(const std::string& bytes, std::size_t end)
{
    return end < bytes.size() && bytes[end] == EndOfFile &&
           std::all_of(bytes.begin() + static_cast<std::ptrdiff_t>(end) + 1, bytes.end(),
                       [](char c) { return c == 0; });
}

} // namespace

// Only keeps the definitions and the language driver; they are used when Open finds no file to
// open.
DbfTable::DbfTable(std::vector<FieldDef> fields, int languageDriver)
    : definitions_(std::move(fields)), languageDriver_(languageDriver)
{
}

DbfTable::~DbfTable()
{
    // Closing the descriptor also releases its locks.
    Close();
}

void DbfTable::Fail(const std::string& what) const
{
    throw DbfError(path_.string() + ": " + what);
}

void DbfTable::Open(const std::filesystem::path& file)
{
    // A table that is already open is closed first, which drops its records and its lock.
    Close();
    path_ = file;
    std::error_code ec;
    // Only a writable open creates a missing file; a read-only open of a missing file fails at
    // ::open.
    if (!readOnly_ && !std::filesystem::exists(path_, ec))
        CreateFile();
    // Kept apart from readOnly_ because an unfinished Pack can later raise it on its own.
    readOnlyFile_ = readOnly_;
    int fd = ::open(path_.c_str(), (readOnly_ ? O_RDONLY : O_RDWR) | O_CLOEXEC);
    if (fd < 0)
        Fail("cannot open the table: " + SystemError());
    // A writable open takes an exclusive fcntl lock and a read-only open a shared one; the flock
    // is exclusive in both cases.
    if (!LockFile(fd, !readOnly_)) {
        ::close(fd);
        Fail("the table is in use: it is already open in this or another program");
    }
    // A pack by another program may have renamed a new file over the one just locked.
    struct stat opened, named;
    // Comparing the device and inode of the locked descriptor with those of the path finds such a
    // rename, after which the lock would guard a file no longer under that name.
    if (::fstat(fd, &opened) != 0 || ::stat(path_.c_str(), &named) != 0 || opened.st_ino != named.st_ino ||
        opened.st_dev != named.st_dev) {
        ::close(fd);
        Fail("the table is in use: it is already open in this or another program");
    }
    fd_ = fd;
    try {
        // On a damaged file the descriptor and its lock are released before the error goes on.
        ReadFile();
    } catch (...) {
        Close();
        throw;
    }
    // Positions on the first live record, or at Eof when there is none.
    First();
}

void DbfTable::Close()
{
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
    // An unposted append or edit is dropped, and changes held by HoldChanges and not yet written
    // by Pack are discarded along with the records.
    state_ = State::Browse;
    holding_ = false;
    records_.clear();
    current_ = 0;
}

void DbfTable::CreateFile() const
{
    if (definitions_.empty() || definitions_.size() > 255)
        Fail("cannot create the table: it needs 1 to 255 fields");
    std::string header(PrefixLength, '\0');
    header[0] = Version;
    int recordLength = 1;
    for (const FieldDef& field : definitions_) {
        if (!IsValidName(field.name))
            Fail("cannot create the table: invalid field name \"" + field.name + "\"");
        if (field.size < 1 || field.size > MaxSize(field.type))
            Fail("cannot create the table: field " + field.name + " has an invalid size");
        std::string descriptor(DescriptorLength, '\0');
        // The rest of the name slot stays zero; IsValidName keeps the name shorter than the slot.
        descriptor.replace(0, field.name.size(), field.name);
        descriptor[11] = static_cast<char>(field.type);
        // The size fits one byte, since MaxSize is at most 254; the decimal count at 17 stays
        // zero.
        descriptor[16] = static_cast<char>(field.size);
        header += descriptor;
        // The record length starts at 1 for the deleted flag: fields of 10 and 5 bytes give 16.
        recordLength += field.size;
    }
    // The header is the 32-byte prefix, then 32 bytes per field, then the terminator: with 3
    // fields it is 32 + 96 + 1 = 129 bytes.
    header += Terminator;
    header[LanguageDriverAt] = static_cast<char>(languageDriver_);
    PutWord(header, 8, static_cast<std::uint32_t>(header.size()));
    PutWord(header, 10, static_cast<std::uint32_t>(recordLength));
    // A new table counts zero records; its file is the header followed directly by the end mark.
    StampHeader(header, 0);

    // Written whole under a temporary name first, so that the table appears whole or not
    // at all; a table another program created meanwhile is kept.
    try {
        CreateWhole(path_, header + EndOfFile);
    } catch (const FileFault& fault) {
        Fail("cannot create the table: " + std::string(std::strerror(fault.error)));
    }
}

void DbfTable::ReadFile()
{
    std::string bytes;
    try {
        bytes = ReadSettled(fd_, !readOnlyFile_);
    } catch (const FileFault& fault) {
        Fail(fault.what());
    }
    if (bytes.size() < PrefixLength)
        Fail("not a dBase table: the header is incomplete");
    if (bytes[0] != Version)
        Fail("not a dBase IV table without memo: version byte " + std::to_string(Byte(bytes, 0)));
    // The record count, header length and record length sit at bytes 4, 8 and 10 of the prefix.
    std::int64_t count = Long(bytes, 4);
    headerLength_ = Word(bytes, 8);
    recordLength_ = Word(bytes, 10);
    // The header must hold at least the prefix and a terminator, and must lie within the file.
    if (headerLength_ < PrefixLength + 1 || static_cast<std::size_t>(headerLength_) > bytes.size())
        Fail("damaged table: invalid header length " + std::to_string(headerLength_));
    header_ = bytes.substr(0, headerLength_);

    fields_.clear();
    offsets_.clear();
    int offset = 1;
    std::size_t at = PrefixLength;
    while (at < header_.size() && header_[at] != Terminator) {
        // A descriptor must end before the header's last byte, leaving room for the terminator.
        if (at + DescriptorLength >= header_.size())
            Fail("damaged table: the field descriptors are not terminated within the header");
        std::string name = header_.substr(at, NameLength);
        // The name ends at its first zero byte; a name that fills all 11 bytes keeps them all.
        name = name.substr(0, name.find('\0'));
        int size = Byte(header_, at + 16);
        char type = header_[at + 11];
        if (name.empty())
            Fail("damaged table: a field has no name");
        if (!IsFieldType(type))
            Fail("field " + name + " has the unsupported type '" + std::string(1, type) + "'");
        // Some programs keep a character field's length beyond 255 in the decimal count.
        if (size < 1 || size > MaxSize(FieldType(type)) || (type == 'C' && header_[at + 17] != 0))
            Fail("field " + name + " has an unsupported size or decimal count");
        // Names are compared without case, as FieldIndex looks them up, so two names that differ
        // only in case would be ambiguous.
        for (const FieldDef& field : fields_)
            if (SameIgnoringCase(field.name, name))
                Fail("damaged table: field " + name + " appears twice");
        fields_.push_back({name, FieldType(type), size});
        // offsets_ holds the start of each field within the record; the first field starts at 1,
        // after the flag.
        offsets_.push_back(offset);
        offset += size;
        at += DescriptorLength;
    }
    if (fields_.empty())
        Fail("damaged table: it has no fields");
    // The header's record length must equal the flag byte plus the sizes of all fields.
    if (recordLength_ != offset)
        Fail("damaged table: record length " + std::to_string(recordLength_) + " does not match its fields (" +
             std::to_string(offset) + ")");
    // With a header of 129 bytes, record length 16 and count 2, counted is 161; a 177-byte file
    // whose byte 161 is a flag holds a third, uncounted record, and end becomes 177.
    const std::int64_t counted = headerLength_ + count * recordLength_;
    const std::int64_t size = static_cast<std::int64_t>(bytes.size());
    if (size < counted)
        Fail("damaged table: the file holds fewer records than its header says (" + std::to_string(count) + ")");
    // A crash between writing a record and counting it leaves that record, whole or in
    // part, and maybe the end mark after the counted ones. A whole one is read, as other
    // readers read it; after it, only the end mark may follow, and zeros after that.
    const bool whole = size - counted >= recordLength_ && IsFlag(bytes[counted]);
    const std::int64_t records = whole ? count + 1 : count;
    const std::int64_t end = headerLength_ + records * recordLength_;
    // Without an extra record, up to record length + 1 bytes may follow the counted ones, room for
    // a partial record and the end mark. After an extra record nothing may follow. In both cases a
    // tail made of the end mark and zeros is accepted.
    if (size - end > (whole ? 0 : recordLength_ + 1) && !IsPadding(bytes, end))
        Fail("damaged table: the file holds more records than its header says (" + std::to_string(count) + ")");
    // Taken from the language-driver byte; every text read or written later passes through it.
    codePage_ = CodePage(Byte(header_, LanguageDriverAt));

    records_.clear();
    for (std::int64_t i = 0; i < records; ++i) {
        std::string record = bytes.substr(headerLength_ + i * recordLength_, recordLength_);
        // Every record read, counted or extra, must start with a live or deleted flag.
        if (!IsFlag(record[0]))
            Fail("damaged table: record " + std::to_string(i + 1) + " has an invalid deleted flag");
        records_.push_back(std::move(record));
    }
    // Done after all records are loaded, because HoldsCodePageText scans records_.
    if (!codePage_.IsNamed() && HoldsCodePageText())
        codePage_.KeepWindows1252Text();
}

bool DbfTable::HoldsCodePageText() const
{
    // Scans every record, deleted ones included, and stops at the first character field whose
    // bytes are not UTF-8.
    for (const std::string& record : records_)
        for (std::size_t i = 0; i < fields_.size(); ++i)
            if (fields_[i].type == FieldType::Character && !IsUtf8(FieldBytes(record, static_cast<int>(i))))
                return true;
    return false;
}

void DbfTable::CheckOpen() const
{
    if (!IsOpen())
        Fail("the table is not open");
}

void DbfTable::CheckWritable() const
{
    CheckOpen();
    // readOnlyFile_ is also raised after an unfinished Pack, so writes stop even on a table opened
    // for writing.
    if (readOnly_ || readOnlyFile_)
        Fail("the table is read-only");
}

void DbfTable::CheckBrowsing() const
{
    CheckOpen();
    if (state_ != State::Browse)
        Fail("a record is being appended or edited and has not been posted");
}

void DbfTable::CheckEditing() const
{
    CheckOpen();
    if (state_ == State::Browse)
        Fail("no record is being appended or edited");
}

const std::string& DbfTable::CurrentRecord() const
{
    CheckOpen();
    // While appending or editing, the current record is the buffer, so reads see values that are
    // set but not yet posted.
    if (state_ != State::Browse)
        return buffer_;
    if (Eof())
        Fail("there is no current record");
    return records_[current_];
}

int DbfTable::LanguageDriver() const
{
    CheckOpen();
    return Byte(header_, LanguageDriverAt);
}

int DbfTable::RecordCount() const
{
    CheckOpen();
    int count = 0;
    // Counts live records only; the count in the header also includes deleted ones.
    for (const std::string& record : records_)
        if (record[0] != Deleted)
            ++count;
    return count;
}

std::size_t DbfTable::NextLive(std::size_t from) const
{
    // Returns records_.size(), which Eof treats as past the end, when no live record follows.
    while (from < records_.size() && records_[from][0] == Deleted)
        ++from;
    return from;
}

void DbfTable::First()
{
    CheckBrowsing();
    current_ = NextLive(0);
}

void DbfTable::Next()
{
    CheckBrowsing();
    // At Eof, Next stays where it is.
    if (!Eof())
        current_ = NextLive(current_ + 1);
}

bool DbfTable::Eof() const
{
    return current_ >= records_.size();
}

std::size_t DbfTable::RecordNumber() const
{
    CheckBrowsing();
    if (Eof())
        Fail("there is no current record");
    // A zero-based index into records_, deleted records included, so it stays valid for GoToRecord
    // until a Pack removes records.
    return current_;
}

void DbfTable::GoToRecord(std::size_t number)
{
    CheckBrowsing();
    if (number >= records_.size() || records_[number][0] == Deleted)
        Fail("there is no record " + std::to_string(number));
    current_ = number;
}

int DbfTable::FieldIndex(const std::string& field) const
{
    // Case-insensitive lookup; an unknown name throws.
    for (std::size_t i = 0; i < fields_.size(); ++i)
        if (SameIgnoringCase(fields_[i].name, field))
            return static_cast<int>(i);
    Fail("the table has no field \"" + field + "\"");
}

std::string DbfTable::FieldBytes(const std::string& record, int index) const
{
    return record.substr(offsets_[index], fields_[index].size);
}

std::string DbfTable::ReadText(const std::string& field) const
{
    CheckOpen();
    int index = FieldIndex(field);
    std::string text = codePage_.Decode(FieldBytes(CurrentRecord(), index));
    // Trailing blanks are padding. An all-blank field gives an empty text, since npos + 1 wraps to
    // 0. Other field types are right-aligned, so their leading blanks are removed too; a character
    // field keeps its leading blanks as data.
    text.erase(text.find_last_not_of(' ') + 1);
    if (fields_[index].type != FieldType::Character)
        text.erase(0, text.find_first_not_of(' '));
    return text;
}

std::int32_t DbfTable::ReadInt(const std::string& field) const
{
    CheckOpen();
    int index = FieldIndex(field);
    // Numeric fields are read as raw bytes, without the code page.
    std::string text = Trim(FieldBytes(CurrentRecord(), index));
    if (text.empty())
        Fail("field " + fields_[index].name + " is blank, not an integer");
    std::optional<std::int32_t> value = TryTextToInt(text);
    if (!value)
        Fail("field " + fields_[index].name + " holds \"" + text + "\", not an integer");
    return *value;
}

bool DbfTable::Matches(std::size_t record, int index, const std::string& value, Match match) const
{
    // The field's text is trimmed on both sides before the comparison, so the value must be given
    // without padding; the case-insensitive match covers ASCII letters only.
    std::string text = Trim(codePage_.Decode(FieldBytes(records_[record], index)));
    return match == Match::Exact ? text == value : SameIgnoringCase(text, value);
}

bool DbfTable::Locate(const std::string& field, const std::string& value, Match match)
{
    CheckBrowsing();
    int index = FieldIndex(field);
    // The search always starts from the first live record, whatever the current one is; without a
    // match the position is unchanged.
    for (std::size_t i = NextLive(0); i < records_.size(); i = NextLive(i + 1))
        if (Matches(i, index, value, match)) {
            current_ = i;
            return true;
        }
    return false;
}

void DbfTable::Append()
{
    CheckWritable();
    CheckBrowsing();
    // A new record starts all blanks, so its flag is live and every field not set stays blank.
    buffer_ = std::string(recordLength_, ' ');
    state_ = State::Append;
}

void DbfTable::AppendCopy()
{
    CheckWritable();
    CheckBrowsing();
    // The copy keeps the current record's flag, which is live, because browsing never rests on a
    // deleted record.
    buffer_ = CurrentRecord();
    state_ = State::Append;
}

void DbfTable::Edit()
{
    CheckWritable();
    CheckBrowsing();
    buffer_ = CurrentRecord();
    state_ = State::Edit;
}

// `text` as the table stores it in field `index`, before any cut.
std::string DbfTable::Stored(int index, const std::string& text) const
{
    const FieldDef& field = fields_[index];
    if (field.type != FieldType::Character)
        Fail("field " + field.name + " of type '" + static_cast<char>(field.type) + "' takes no text");
    // Encode is given the field size, so in a table that keeps Windows-1252 it chooses the
    // single-byte form only where that form fits.
    std::optional<std::string> bytes = codePage_.Encode(text, field.size);
    if (!bytes)
        Fail("field " + field.name + " cannot hold \"" + text +
             "\": the table's code page has no form for some of its characters");
    return *bytes;
}

std::string DbfTable::EncodeText(int index, const std::string& text) const
{
    const std::size_t size = fields_[index].size;
    // The stored form is cut to the field, never inside a UTF-8 character, and then padded with
    // blanks: "abc" in a 5-byte field becomes "abc" and two blanks.
    const std::string bytes = codePage_.Cut(Stored(index, text), size);
    return bytes + std::string(size - bytes.size(), ' ');
}

void DbfTable::CheckFits(const std::string& field, const std::string& text) const
{
    CheckOpen();
    const int index = FieldIndex(field);
    // Measures the stored form before any cut, so a caller can reject text that SetText would
    // shorten.
    const std::size_t size = Stored(index, text).size();
    if (size > static_cast<std::size_t>(fields_[index].size))
        Fail("field " + fields_[index].name + " of " + std::to_string(fields_[index].size) + " bytes cannot hold \"" +
             text + "\" whole (" + std::to_string(size) + " bytes in the table's encoding)");
}

std::string DbfTable::EncodeInt(int index, std::int32_t value) const
{
    const FieldDef& field = fields_[index];
    if (field.type != FieldType::Numeric)
        Fail("field " + field.name + " of type '" + static_cast<char>(field.type) + "' takes no number");
    // The digits include any minus sign: -123 needs 4 bytes and, in a 6-byte field, is stored as
    // two blanks followed by "-123".
    std::string digits = std::to_string(value);
    if (digits.size() > static_cast<std::size_t>(field.size))
        Fail("the number " + digits + " does not fit field " + field.name + " of " + std::to_string(field.size) +
             " characters");
    return std::string(field.size - digits.size(), ' ') + digits;
}

std::string DbfTable::EncodeValue(int index, const FieldValue& value) const
{
    if (const std::string* text = std::get_if<std::string>(&value))
        return EncodeText(index, *text);
    return EncodeInt(index, std::get<std::int32_t>(value));
}

void DbfTable::Store(int index, const std::string& bytes)
{
    // Both encoders return exactly the field's size, so the replacement leaves the record length
    // unchanged.
    buffer_.replace(offsets_[index], bytes.size(), bytes);
}

void DbfTable::SetText(const std::string& field, const std::string& text)
{
    CheckEditing();
    int index = FieldIndex(field);
    Store(index, EncodeText(index, text));
}

void DbfTable::SetInt(const std::string& field, std::int32_t value)
{
    CheckEditing();
    int index = FieldIndex(field);
    Store(index, EncodeInt(index, value));
}

void DbfTable::SetFields(const std::vector<FieldValue>& values)
{
    CheckEditing();
    if (values.size() > fields_.size())
        Fail(std::to_string(values.size()) + " values for " + std::to_string(fields_.size()) + " fields");
    std::vector<std::string> encoded;
    for (std::size_t i = 0; i < values.size(); ++i)
        encoded.push_back(EncodeValue(static_cast<int>(i), values[i]));
    for (std::size_t i = 0; i < encoded.size(); ++i)
        Store(static_cast<int>(i), encoded[i]);
}

std::int64_t DbfTable::RecordOffset(std::size_t record) const
{
    return headerLength_ + static_cast<std::int64_t>(record) * recordLength_;
}

void DbfTable::WriteAt(std::int64_t offset, const std::string& bytes) const
{
    // Each write is followed by fsync, so a change is on disk before the call returns.
    if (!WriteAll(fd_, offset, bytes) || ::fsync(fd_) != 0)
        Fail("cannot write the table: " + SystemError());
}

void DbfTable::WriteHeader(std::size_t count)
{
    std::string header = header_;
    StampHeader(header, count);
    // Only the 32-byte prefix is rewritten; the header in memory takes the new stamp only after
    // the write succeeds.
    WriteAt(0, header.substr(0, PrefixLength));
    header_ = header;
}

void DbfTable::Post()
{
    CheckWritable();
    CheckEditing();
    if (state_ == State::Append) {
        // The record first, the count after it: a record that a crash left half
        // written is not counted, and an open ignores it.
        if (!holding_) {
            // The new record overwrites the old end mark and writes a new one after itself.
            WriteAt(RecordOffset(records_.size()), buffer_ + EndOfFile);
            WriteHeader(records_.size() + 1);
        }
        records_.push_back(buffer_);
        current_ = records_.size() - 1;
    } else {
        // An edit rewrites the record in place and then restamps the header's date; the count
        // stays the same.
        if (!holding_)
            WriteAt(RecordOffset(current_), buffer_);
        records_[current_] = buffer_;
        if (!holding_)
            WriteHeader(records_.size());
    }
    state_ = State::Browse;
}

void DbfTable::Cancel()
{
    // Nothing was written before Post, so dropping the buffer leaves memory and file in agreement.
    state_ = State::Browse;
    buffer_.clear();
}

void DbfTable::Delete()
{
    CheckWritable();
    CheckBrowsing();
    if (Eof())
        Fail("there is no current record");
    if (!holding_)
        WriteAt(RecordOffset(current_), std::string(1, Deleted));
    records_[current_][0] = Deleted;
    if (!holding_)
        WriteHeader(records_.size());
    // Moves to the next live record, or to Eof.
    current_ = NextLive(current_);
}

void DbfTable::Pack()
{
    CheckWritable();
    CheckBrowsing();
    std::vector<std::string> kept;
    for (const std::string& record : records_)
        if (record[0] != Deleted)
            kept.push_back(record);
    std::string header = header_;
    // The new table is built in memory; the open table changes only after the new file has taken
    // its name.
    StampHeader(header, kept.size());
    std::string bytes = header;
    for (const std::string& record : kept)
        bytes += record;
    bytes += EndOfFile;

    int fd = fd_;
    try {
        // A new file is locked before it takes the table's name, so the table stays locked
        // throughout.
        fd = ReplaceFile(path_, fd_, bytes, [](int written) { return LockFile(written, true); });
    } catch (const FileFault& fault) {
        // Until it is read again, the file may hold the new table or the old one.
        if (fault.unfinished)
            readOnlyFile_ = true;
        Fail(fault.what());
    }
    // When a new descriptor comes back, the old one is closed, which releases the lock on the
    // replaced file.
    if (fd != fd_)
        ::close(std::exchange(fd_, fd));
    header_ = header;
    records_ = std::move(kept);
    // The new file holds every held change, so holding ends here.
    holding_ = false;
    current_ = NextLive(0);
}

void DbfTable::HoldChanges()
{
    CheckWritable();
    // From now on Post and Delete change only memory; the file catches up at the next Pack, and
    // Close discards whatever is still held.
    holding_ = true;
}
