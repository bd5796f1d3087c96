/*
 * Defines the shared lists of used bar kinds and usable remnants, both empty at start.
 */
#include "resultreport.h"

std::vector<UsedBarKind> UsedBarKinds;
std::vector<std::int32_t> UsableRemnants;

void BuildResultReport(const QString&, const QString&, const QString&, std::int32_t, std::int32_t, std::int32_t,
                       const QString&)
{
}
