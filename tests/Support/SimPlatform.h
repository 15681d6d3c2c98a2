#pragma once

// A test fixture with every platform service simulated, reset for each test.

#include "Platform/sim/Simulations.h"
#include "Support/QtPrinters.h"

#include <gtest/gtest.h>

class SimPlatformTest : public ::testing::Test {
protected:
    void SetUp() override { sim = Platform::sim::installSimulations(); }
    void TearDown() override { Platform::uninstall(); }

    void setIdentity(const std::optional<QString>& identifier)
    {
        sim.bundle->identifierValue = identifier;
    }
    void setArguments(const QStringList& arguments)
    {
        sim.process->argumentList = QStringList{QStringLiteral("tolvane")} + arguments;
    }
    void setEnv(const QString& name, const QString& value)
    {
        sim.process->environment.insert(name, value);
    }

    Platform::sim::Installed sim{};
};
