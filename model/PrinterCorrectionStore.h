// SPDX-License-Identifier: GPL-3.0-or-later
// Where the printers' corrections are kept between runs: one for each printer (a queue, or an
// instance of it), by the name the printer list shows.
#pragma once

#include "model/PrinterCorrection.h"

#include <QString>
#include <memory>

class QSettings;

namespace tessaroo {

class PrinterCorrectionStore
{
public:
    virtual ~PrinterCorrectionStore() = default;
    // The printer's correction, or none when it has none.
    virtual PrinterCorrection load(const QString& printer) const = 0;
    // Keeps the correction for the printer; a correction of none forgets it. Throws Error when
    // it cannot be kept.
    virtual void save(const QString& printer, const PrinterCorrection& correction) = 0;
};

// The corrections in the program's settings: the user's configuration folder
// (~/.config/Tessaroo/Tessaroo.conf, or under $XDG_CONFIG_HOME), or a settings file of its
// own.
class SettingsCorrectionStore : public PrinterCorrectionStore
{
public:
    SettingsCorrectionStore();
    explicit SettingsCorrectionStore(const QString& file);
    ~SettingsCorrectionStore() override;

    PrinterCorrection load(const QString& printer) const override;
    void save(const QString& printer, const PrinterCorrection& correction) override;

private:
    // Opened at its first use, which is after the window's first paint.
    QSettings& settings() const;

    QString m_file; // empty for the program's settings
    mutable std::unique_ptr<QSettings> m_settings;
};

} // namespace tessaroo
