/*
 * Locates the reference tables in the editor's folder, describes their two fields and looks up an
 * ID in them.
 */
#include "reftables.h"
#include "editorfiles.h"
#include "fixedcolumn.h"

std::filesystem::path TablePath(const char* fileName)
{
    return (EditorFolder() + fileName).toStdString();
}

std::vector<FieldDef> ReferenceFields(const char* numberField)
{
    return {{"ID", FieldType::Character, 40}, {numberField, FieldType::Numeric, 10}};
}

std::vector<FieldDef> MaterialFields()
{
    return ReferenceFields(MaterialNumberField);
}

std::vector<FieldDef> CuttingModeFields()
{
    return ReferenceFields(CuttingModeNumberField);
}

void OpenForReading(DbfTable& table, const std::filesystem::path& file)
{
    std::error_code ec;
    // Read-only is switched on before Open only when the file exists, so a missing file can still
    // be created. After Open it is switched on in either case.
    table.SetReadOnly(std::filesystem::exists(file, ec));
    table.Open(file);
    table.SetReadOnly(true);
}

bool ReferenceHolds(const std::vector<FieldDef>& fields, const char* fileName, const QString& id)
{
    DbfTable table(fields);
    OpenForReading(table, TablePath(fileName));
    // The given id is trimmed before the case-insensitive lookup in the ID field.
    return table.Locate("ID", Trim(id.toStdString()), Match::IgnoreCase);
}
