#pragma once

#include "SyncFolderKit/SyncContainer.h"
#include "SyncFolderKit/SyncStorage.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QStringList>
#include <QTemporaryDir>

#include "Support/QtPrinters.h"

#include <gtest/gtest.h>

#include <mutex>

// A container in a temporary folder that records what the kit asks of it.
class TestContainer final : public SyncContainer {
public:
    explicit TestContainer(QString folder) : folder_(std::move(folder)) {}

    std::optional<QString> containerFolder(const QString& identifier) const override
    {
        const std::lock_guard guard(mutex_);
        if (!available)
            return std::nullopt;
        return folder_ + u'/' + identifier;
    }
    bool makeUbiquitous(const QString& path) override
    {
        const std::lock_guard guard(mutex_);
        madeUbiquitous.append(path);
        return acceptsFiles;
    }
    void requestDownload(const QString& path) override
    {
        const std::lock_guard guard(mutex_);
        downloads.append(path);
    }
    std::optional<SyncError> uploadingError(const QString& path) const override
    {
        const std::lock_guard guard(mutex_);
        const auto it = errors.constFind(path);
        if (it == errors.constEnd())
            return std::nullopt;
        return *it;
    }

    void noteWriteResult(const QString& path, int error) override
    {
        const std::lock_guard guard(mutex_);
        writeResults.append({path, error});
    }
    bool errorsComeFromWrites() const override { return fromWrites; }
    QList<std::pair<QString, int>> writeResultsSeen() const
    {
        const std::lock_guard guard(mutex_);
        return writeResults;
    }

    bool available = true;
    bool acceptsFiles = true;
    bool fromWrites = false;
    QList<std::pair<QString, int>> writeResults;
    QHash<QString, SyncError> errors;
    QStringList madeUbiquitous;
    QStringList downloads;

private:
    mutable std::mutex mutex_;
    QString folder_;
};

// Gives the shared storage a fresh container over its own temporary folder for each test.
class SyncFolderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(temp.isValid());
        container = std::make_shared<TestContainer>(temp.path());
        SyncStorage::shared().setContainer(container);
    }
    void TearDown() override { SyncStorage::shared().setContainer(nullptr); }

    static void write(const QString& path, const QByteArray& bytes)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
        ASSERT_EQ(file.write(bytes), bytes.size());
    }
    static QByteArray contents(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }
    static QStringList entries(const QString& folder)
    {
        return QDir(folder).entryList(
            QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    }
    QString folder(const QString& name) const
    {
        return SyncStorage::shared().directory(name).value_or(QString());
    }

    QTemporaryDir temp;
    std::shared_ptr<TestContainer> container;
};
