#pragma once

#include "platform/report/preparedreport.h"
#include "platform/report/reportdata.h"
#include "platform/report/reporttemplate.h"

#include <functional>

namespace hal {

inline constexpr qint64 kPreviewRows = 2000;

using DataSetLookup = std::function<ReportData *(const QString &name)>;
using VariableLookup = std::function<QVariant(const QString &name)>;
// Told how many master rows of how many are laid out; may throw to stop the work.
using LayoutProgress = std::function<void(qint64 done, qint64 total)>;

// Lays a template out on pages. Each dataset the template reads is opened
// when closed and read from its first row to its end, once.
//
// The master band prints once per row of its dataset. Group bands (outermost
// first, in the order their fields first appear) print when their field
// changes. Aggregates cover the group in group bands and in the master band
// inside a group, the rows of the page in the page footer, and the whole
// dataset elsewhere; an aggregate over another dataset covers all its rows.
// A field of a dataset other than the master's reads its first row.
// maxPages > 0 stops after that many pages and reads at most kPreviewRows rows of
// each dataset (the designer's live preview: a design over a year's rows, or over a
// dataset the screen has not queried yet, opens at once).
PreparedReport prepareReport(const ReportTemplate &tpl, const DataSetLookup &dataSets,
                             const VariableLookup &variables, int maxPages = 0,
                             const LayoutProgress &progress = {});

} // namespace hal
