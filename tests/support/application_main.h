#pragma once
// The main() of a QtTest program that runs in the program's own application object, set up
// as the program's main() sets it up: the separator from the regional settings, the toolkit's
// environment, then the application.
//
//   int main(int argc, char *argv[]) { return RunInApplication<TErrorBoxTest>(argc, argv); }

#include "app/application.h"
#include "environment/regional.h"
#include "numtext/numtext.h"

#include <QTest>

// TApp is TApplication or a test's subclass of it.
template <class TTest, class TApp = TApplication> int RunInApplication(int argc, char *argv[])
{
    numtext::TDecimalSeparator separator(RegionalDecimalPoint);
    TApplication::PrepareEnvironment();
    TApp application(argv[0], separator);
    TTest test;
    return QTest::qExec(&test, argc, argv);
}
