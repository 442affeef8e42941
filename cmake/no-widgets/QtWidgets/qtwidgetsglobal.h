// SPDX-License-Identifier: GPL-3.0-or-later
// Stands in for Qt's own header in the libraries below the windows. Every Qt Widgets header
// includes this one first, so any widget header reached from there stops the build here.
#error "Qt Widgets is not available in this layer: widgets belong to ui/"
