// Test entry: a QApplication (offscreen in CI) around GoogleTest.
#include "shell/FormOpeners.h"
#include "support/TestServer.h"

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    InstallFormOpeners();
    ::testing::InitGoogleTest(&argc, argv);
    // A server that may be a school's is refused before any case runs.
    TestServer::instance();
    return RUN_ALL_TESTS();
}
