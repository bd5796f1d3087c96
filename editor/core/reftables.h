#pragma once

#include "dbftable.h"

#include <QString>
#include <filesystem>
#include <vector>

// The number fields of the two reference tables.
inline constexpr const char* MaterialNumberField = "MinLength";
inline constexpr const char* CuttingModeNumberField = "CutWidth";

// The editor's table `fileName`, in the editor's folder.
std::filesystem::path TablePath(const char* fileName);

// The two fields of a reference table: ID (character, 40) and the number (numeric, 10).
std::vector<FieldDef> ReferenceFields(const char* numberField);
// The fields of material.dbf: ID and MinLength.
std::vector<FieldDef> MaterialFields();
// The fields of types.dbf: ID and CutWidth.
std::vector<FieldDef> CuttingModeFields();

// Opens a reference table that is only read: for reading only, so that a file without
// write access serves; a missing file is created empty, as by every opening.
void OpenForReading(DbfTable& table, const std::filesystem::path& file);

// True when the reference table `fileName` holds `id`, ignoring case.
bool ReferenceHolds(const std::vector<FieldDef>& fields, const char* fileName, const QString& id);
