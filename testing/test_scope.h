#pragma once
// The context object of delayed actions in widget tests.
//
// It lives for the running test alone. A QTimer::singleShot lambda or a connection
// that takes it as context is dropped when the test ends, so that it never runs in
// a later test (the test programs are also run with --gtest_repeat and
// --gtest_shuffle) on the locals of a test that is over:
//
//     QTimer::singleShot(0, zarmeti_test::scope(), [&] { ... });

class QObject;

namespace zarmeti_test {

QObject* scope();

}  // namespace zarmeti_test
