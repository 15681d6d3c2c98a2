#include <QCoreApplication>

#include <gtest/gtest.h>

// The kept write's retry is timed only where an application runs.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
