#pragma once

#include "Platform/AudioOutput.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QIODevice>
#include <QObject>
#include <QPointer>
#include <QSet>

#include <atomic>
#include <functional>
#include <memory>

class QAudioSink;
class QMediaDevices;

namespace Platform::linux_backend {

// Mixes the voices of the clips being played into one mono stream, pulled by the sink.
class AudioMixer final : public QIODevice {
    Q_OBJECT
public:
    explicit AudioMixer(QObject* parent = nullptr);

    void setFormat(const QAudioFormat& format) { format_ = format; }
    void add(const PcmClip& clip);
    int voiceCount() const { return static_cast<int>(voices_.size()); }
    // Mixes `frames` samples of every voice into `out` (float, mono) and drops the voices that
    // ended; the sum is kept within -1 … 1.
    void mix(float* out, qint64 frames);

    bool isSequential() const override { return true; }
    qint64 bytesAvailable() const override;

signals:
    void becameIdle();

protected:
    qint64 readData(char* data, qint64 maxSize) override;
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    struct Voice {
        std::shared_ptr<const std::vector<float>> samples;
        size_t position = 0;
    };
    std::vector<Voice> voices_;
    std::vector<float> scratch_;
    QAudioFormat format_;
};

// `AudioOutput` over Qt Multimedia's QAudioSink on the default output device: opened at the
// first play, stopped when the mixer runs out of voices. Without a device (or when the sink
// cannot be opened) it logs once and plays nothing.
class QtAudioSinkOutput final : public QObject, public AudioOutput {
    Q_OBJECT
public:
    using DeviceProvider = std::function<QAudioDevice()>;
    explicit QtAudioSinkOutput(DeviceProvider device = nullptr);
    ~QtAudioSinkOutput() override;

    void play(const PcmClip& clip) override;
    int activeVoices() const override { return mixer_->voiceCount(); }
    // The input sounds' stream goes to the sound server directly (see PulseAudioStream).
    std::unique_ptr<Stream> openStream(VoiceMixer& mixer) override;
    bool hasOutputDevice() const override;
    void watchOutputs(QObject* context, std::function<void()> changed) override;

private:
    bool open();
    void stopIfIdle();
    void reportUnavailable(const QString& why);

    // Streams open on other threads; the log of a missing device stays once per run.
    std::atomic<bool> streamReported_{false};
    QSet<QObject*> watchers_;
    QPointer<QMediaDevices> devices_;
    DeviceProvider device_;
    AudioMixer* mixer_;
    QPointer<QAudioSink> sink_;
    bool reported_ = false;
};

} // namespace Platform::linux_backend
