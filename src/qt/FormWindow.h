#pragma once

#include "forms/Form.h"

#include <QWidget>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class QButtonGroup;
class QFrame;
class QLabel;
class QPushButton;
class QStatusBar;
class QTimer;
class QVBoxLayout;

namespace tav {

class ControlBinding;
class QtUi;

// The window of one form, built from the form's layout: a fixed-size window
// (a report viewer's grows with it) without a close box (unless the form has
// one), centred on the screen or over its owner, with a status line at the bottom.
// A form that isolates (the screen a person answers on) may take the whole
// screen, in large type, and answers its keys and the operator's chord itself.
class FormWindow : public QWidget, public FormView {
    Q_OBJECT

public:
    // owner: the window of the form this one is shown over, or null.
    FormWindow(Form& form, QtUi& ui, QWidget* owner);
    ~FormWindow() override;

    // Null once the form was unloaded.
    Form* form() const { return m_form; }
    QtUi& ui() const { return m_ui; }
    // Lets go of the form before it is destroyed.
    void detach();

    // Centres the window, sized to its contents; a full-screen window stays
    // as it is.
    void centre();
    // Whether the form takes the whole screen.
    bool fullScreen() const { return m_fullScreen; }
    // Whether the user may resize the window: it shows a report.
    bool showsReport() const { return m_grows; }
    // A note on the status line, in place of the earlier one; it takes away
    // the button of an earlier PDF. A long note is cut in the middle to fit,
    // whole in its tool tip.
    void showStatus(const QString& text);
    // A button on the status line that opens the PDF at path in the
    // desktop's viewer.
    void offerPdf(const QString& path);
    // A short red frame around the focused control: a refused key seen on a
    // muted computer as well as heard.
    void flashFocused();
    QWidget* widgetOf(const Control* control) const;
    // Runs fire through the forms' event handling once the user paused for
    // `milliseconds`; asked again before, the pause starts over.
    void afterPause(int milliseconds, std::function<void()> fire);

    void captionChanged() override;
    // Moves the Qt focus to the form's focused control.
    void focusChanged() override;

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    // On a form that isolates: the digits and the arrow keys go to the form
    // whatever widget has the focus.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* bind(Control& control);
    QButtonGroup* optionGroup(const std::string& name);
    void enlargeButtons();
    void fitLargeType();
    void sizeButtons();
    void styleLabels(const LayoutNode& root);
    void styleNode(const LayoutNode& node);
    void nameTextBoxes(const LayoutNode& node);
    void setTabOrderFromForm();

    Form* m_form;
    QtUi& m_ui;
    QWidget* m_owner;
    // Whether the user may resize the window (a report viewer), and whether
    // it was given its first size yet.
    bool m_grows;
    bool m_sized = false;
    bool m_fullScreen;
    QStatusBar* m_status = nullptr;
    QVBoxLayout* m_content = nullptr;
    QLabel* m_note = nullptr;
    QFrame* m_flash = nullptr;
    QPushButton* m_openPdf = nullptr;
    QTimer* m_pause = nullptr;
    std::function<void()> m_afterPause;
    QString m_pdf;
    std::vector<std::unique_ptr<ControlBinding>> m_bindings;
    std::map<const Control*, QWidget*> m_widgets;
    std::map<std::string, QButtonGroup*> m_optionGroups;
};

} // namespace tav
