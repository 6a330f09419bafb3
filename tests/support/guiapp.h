#pragma once

namespace hal::test {

// The program's own application object (with its general error box), made once
// for a widget test program.
void ensureApplication();

} // namespace hal::test
