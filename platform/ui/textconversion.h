#pragma once

// Typed text is converted by the data layer, so a box and a dataset field raise the
// same error for the same text.
#include "platform/db/conversion.h"

namespace hal::ui {
using db::ConversionError;
using db::isFloat;
using db::isInteger;
using db::toFloat;
using db::toInteger;
} // namespace hal::ui
