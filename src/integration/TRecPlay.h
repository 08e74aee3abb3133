#pragma once

#include <QByteArray>
#include <QWidget>

class QAudioSink;
class QAudioSource;
class QBuffer;
class QCheckBox;
class QIODevice;
class QProgressBar;
class QPushButton;
class QTimer;
class TableCursor;

// The sound of a to-do: a check box that opens a small panel to record (the
// button held down), load a wave file or play the sound, with a level meter.
// The sound is a complete wave image kept in memory and stored in a blob
// field byte for byte. Without an audio device, recording and playback do
// nothing and say nothing.
class TRecPlay : public QWidget
{
    Q_OBJECT

public:
    static constexpr qsizetype kMinSoundBytes = 1000;      // less counts as no sound
    static constexpr qsizetype kMinRecordingBytes = 40000; // a shorter recording is discarded

    explicit TRecPlay(QWidget* parent = nullptr);
    ~TRecPlay() override;

    TableCursor* Table = nullptr;
    QString CHBHint;
    // Any assignment applies the texts of the current language.
    void setPlacebo(const QString& value);

    QCheckBox* PanelCheckBox = nullptr;
    QWidget* inner = nullptr;
    QPushButton* brec = nullptr;
    QPushButton* bload = nullptr;
    QPushButton* bplay = nullptr;
    QProgressBar* pb = nullptr;

    void Clear();
    // Shows a stored sound: the box ticked and the panel open when it is one.
    void LoadSound(const QByteArray& sound);
    // The caller has put Table's row into editing.
    void SaveToField(const QString& field);
    [[nodiscard]] bool HasSound() const { return m_sound.size() >= kMinSoundBytes; }
    void Play();
    void StopPlaying();

    [[nodiscard]] const QByteArray& sound() const { return m_sound; }
    // Reads a wave file into the sound; a file that is no readable wave image
    // is refused with a warning and the previous sound kept.
    bool loadFile(const QString& fileName);
    [[nodiscard]] bool isRecording() const { return m_recording; }

    void startRecording();
    void stopRecording();
    // Keeps a finished recording as the sound, or discards one that is too
    // short with a warning.
    void finishRecording(const QByteArray& pcm);

private:
    void retranslate();
    void updatePlayButton();
    void bloadClick();
    void readRecorded();
    void showPlaybackLevel();
    void setLevel(const char* samples, qsizetype bytes, int bitsPerSample);

    QByteArray m_sound;
    QByteArray m_recorded;
    bool m_recording = false;
    QAudioSource* m_source = nullptr;
    QIODevice* m_sourceDevice = nullptr;
    QAudioSink* m_sink = nullptr;
    QBuffer* m_playBuffer = nullptr;
    QByteArray m_playSamples;
    int m_playBits = 16;
    int m_playByteRate = 88200;
    QTimer* m_levelTimer = nullptr;
};
