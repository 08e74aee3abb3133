#pragma once

#include <QObject>

// Pop-up hints for the whole program: on, they appear 400 ms after the mouse
// stops and stay 6 s; off, none appears.
class HintSetting : public QObject
{
    Q_OBJECT

public:
    static HintSetting& instance();
    void apply(bool on);
    [[nodiscard]] bool isOn() const { return m_on; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    HintSetting() = default;
    bool m_on = true;
    bool m_installed = false;
};
