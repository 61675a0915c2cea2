#pragma once

#include <QString>

#include <functional>
#include <memory>

// The label printer behind "&LABEL PRINT": opens the label layout file, fills
// its named text objects and prints one label. The main window creates it once
// at start-up, when a label printer is installed, and keeps it for the run.
class LabelBackend
{
public:
    virtual ~LabelBackend() = default;

    virtual bool openLabel(const QString &labelFile) = 0;
    virtual bool setObjectText(const QString &objectName, const QString &text) = 0;
    virtual bool print(int copies, bool showDialog) = 0;
    // Why the last open failed, for the user; empty when there is nothing to add.
    virtual QString lastError() const { return QString(); }
};

// Creates the back end for the label file and the label printer's name;
// nullptr when it cannot be created (the start-up then reports "Unable to
// create Dymo Label ActiveX objects").
using LabelBackendFactory = std::function<std::unique_ptr<LabelBackend>(
    const QString &labelFile, const QString &printerName)>;
