#pragma once

namespace TestSupport {
// From now on in this test process, a warning of one of the program's own
// logging categories ("quillory.*") fails the test function that caused it,
// unless the test expects it with QTest::ignoreMessage(). Qt's own warnings
// (the offscreen platform has a few) are left alone. Call it from inside the
// test run (a test function or initTestCase); calling it again does nothing.
void failOnProjectWarnings();
} // namespace TestSupport
