#pragma once

// The editor's own English texts, those the language file does not hold: the refusals of
// values the task file cannot carry, the close-anyway question and the file errors.

#include <QString>
#include <QStringList>
#include <cstdint>
#include <string>

// What each close step saves, as the close-anyway question names it.
inline constexpr const char* SettingsStepText = "settings (tarvel.dat)";
inline constexpr const char* StockStepText = "stock list (stock.dbf)";
inline constexpr const char* PurgeStepText = "purge of old stock (stock.dbf)";
inline constexpr const char* LastSelectionStepText = "last selection (last.dat)";

// The question after a failed close: what was not saved, one item a line.
QString CloseAnywayQuestion(const QStringList& unsaved);

// File errors. Paths are shown with the platform's separators, except in the settings
// file's number errors.
QString FileActionError(const char* action, const QString& path, const QString& reason);
QString CreateFolderError(const QString& folder, const QString& reason);
QString MoveFileError(const QString& from, const QString& to, const QString& reason);
QString RunFolderHoldsResultError(const QString& runFolder);
QString EarlierResultStaysError(const QString& result);
QString ForeignResultError(const QString& result);
QString OptimizerBusyError(const QString& folder);
QString StartFailedError(const QString& optimizer, const QString& reason);
// `lines`: the last lines the optimizer wrote to its log during the run.
QString NoResultText(const QString& optimizer, const QString& log, const QStringList& lines);
QString MissingLanguageFileError(const QString& path);
QString SettingsNumberError(const QString& path, int line);
QString SettingsNumbersError(const QString& path);

// Refusals of values the task file cannot carry or the optimizer would reject; `where`
// names the list, row and field.
std::string LineBreakRefusal(const std::string& where);
std::string TooLongRefusal(const std::string& where, const std::string& cell, int chars);
std::string TooManyItemsRefusal(const char* list, std::int64_t count, const char* items, int maxItems);
std::string ClassRefusal(int optimizationClass, int firstClass, int lastClass);
std::string CutWidthRefusal(const std::string& cutWidth, int largest, int width);
// Refusals of values the optimizer would reject the task for.
std::string NotANumberRefusal(const std::string& where, const std::string& cell);
std::string NotAboveZeroRefusal(const std::string& where, const std::string& cell);
std::string NoUsableLengthRefusal(const std::string& where, const std::string& length, const std::string& leftEnd,
                                  const std::string& rightEnd);
std::string NoItemsRefusal(const char* list, const char* items);
