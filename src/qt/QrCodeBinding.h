#pragma once

#include "qt/ControlBinding.h"

#include <QWidget>

#include <vector>

namespace tav {

// Draws a QR code's modules, black on white whatever the palette (a phone's
// camera wants the contrast), with the quiet zone round it that readers need.
class QrCodeWidget : public QWidget {
    Q_OBJECT

public:
    explicit QrCodeWidget(QWidget* parent);
    void setModules(std::vector<std::vector<bool>> modules);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::vector<std::vector<bool>> m_modules;
};

// A QR code box: its widget shows the code, and tells a screen reader the
// text it holds.
class QrCodeBinding : public ControlBinding {
    Q_OBJECT

public:
    QrCodeBinding(QrCodeBox& box, FormWindow& window);

protected:
    void refreshContents() override;

private:
    QrCodeWidget* m_code;
};

} // namespace tav
