// SPDX-License-Identifier: GPL-3.0-or-later
// The file dialog as the lower layers may ask for it: a printer that writes to a file asks the
// user for its name through this interface, which the windows' dialogs implement.
#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace tessaroo {

struct FileDialogRequest
{
    enum class Kind { Open, OpenPicture, Save };
    Kind kind = Kind::Open;
    QString title;       // empty: the platform's default title
    QStringList filters; // as shown in the type list, "Name (*.ext)" or a bare pattern/name
    QString fileName;    // proposed file name
    QString directory;   // starting folder, empty: the platform's choice
};

class FileChooser
{
public:
    virtual ~FileChooser() = default;
    // An empty optional means the user cancelled.
    virtual std::optional<QString> fileDialog(const FileDialogRequest& request) = 0;
};

} // namespace tessaroo
