#include "qt/FormWindow.h"

#include "forms/ReportBox.h"
#include "qt/ButtonBinding.h"
#include "qt/ChartBinding.h"
#include "qt/FormLayout.h"
#include "qt/LabelBinding.h"
#include "qt/LineEditBinding.h"
#include "qt/OkMessage.h"
#include "qt/QrCodeBinding.h"
#include "qt/QtText.h"
#include "qt/QtUi.h"
#include "qt/ReportViewBinding.h"
#include "qt/TableBinding.h"
#include "runtime/Program.h"

#include <QApplication>
#include <QBoxLayout>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QStatusBar>
#include <QTimer>

#include <algorithm>

namespace tav {
namespace {

    constexpr int ContentMargin = 12;
    constexpr int ContentSpacing = 6;
    constexpr int MinimumWidth = 360;
    // About as many characters as a line of a paragraph label holds.
    constexpr int ParagraphCharacters = 60;
    constexpr int FlashMilliseconds = 300;
    constexpr int FlashWidth = 2;

    // A label's caption as a screen reader should say it: no access key
    // marker, no colon, no padding.
    QString captionText(const Control& label)
    {
        QString text = toQString(static_cast<const Label&>(label).caption()).simplified();
        text.remove(QLatin1Char('&'));
        while (text.endsWith(QLatin1Char(':')))
            text.chop(1);
        return text.trimmed();
    }

    // The desktop's font, larger: a form read at a distance still follows
    // the size the user chose for the desktop.
    constexpr double LargeType = 1.6;
    QFont largeType()
    {
        QFont font = QApplication::font();
        if (font.pointSizeF() > 0)
            font.setPointSizeF(font.pointSizeF() * LargeType);
        else
            font.setPixelSize(static_cast<int>(font.pixelSize() * LargeType));
        return font;
    }

    // The height a window that grows takes of the screen's, at first.
    constexpr double GrownHeight = 0.85;

    // A form that shows a report or a table grows with its window: the user
    // may make it as large as the screen. Every other form keeps the size of
    // its contents.
    bool growsWithWindow(const Form& form)
    {
        return std::any_of(form.controls().begin(), form.controls().end(), [](const Control* control) {
            return dynamic_cast<const ReportBox*>(control) != nullptr
                || control->kind() == ControlKind::Table;
        });
    }

    // A title and nothing else: no form has a minimise or maximise button
    // or a control box. The one form with a close box gets it, and a form
    // that shows a report or a table may be maximised.
    Qt::WindowFlags flagsFor(const Form& form)
    {
        Qt::WindowFlags flags = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
        if (growsWithWindow(form))
            flags |= Qt::WindowMaximizeButtonHint;
        if (form.hasCloseBox())
            flags |= Qt::WindowCloseButtonHint;
        return flags;
    }

    // The status line's note: a text too long for the line (a deep PDF path)
    // loses its middle, and the whole of it is the tool tip.
    class StatusNote : public QLabel {
    public:
        explicit StatusNote(QWidget* parent)
            : QLabel(parent)
        {
            setObjectName(QStringLiteral("statusNote"));
            setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
            setTextFormat(Qt::PlainText);
        }

        void setNote(const QString& note)
        {
            m_note = note;
            setToolTip(note);
            setAccessibleName(note);
            elide();
        }

    protected:
        void resizeEvent(QResizeEvent* event) override
        {
            QLabel::resizeEvent(event);
            elide();
        }

    private:
        void elide() { setText(fontMetrics().elidedText(m_note, Qt::ElideMiddle, std::max(0, width()))); }

        QString m_note;
    };

} // namespace

FormWindow::FormWindow(Form& form, QtUi& ui, QWidget* owner)
    : QWidget(owner, flagsFor(form))
    , m_form(&form)
    , m_ui(ui)
    , m_owner(owner)
    , m_grows(growsWithWindow(form))
    , m_fullScreen(form.fullScreen())
{
    setObjectName(QString::fromStdString(form.name()));
    setWindowTitle(toQString(form.caption()));
    if (form.largeType())
        setFont(largeType());
    if (form.isolates()) {
        auto* chord = new QShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_O), this);
        chord->setContext(Qt::WindowShortcut);
        connect(chord, &QShortcut::activated, this, [this] {
            if (m_form) {
                Form& shown = *m_form;
                m_ui.handle(shown.program(), [&shown] { shown.operatorChord(); });
            }
        });
        qApp->installEventFilter(this);
    }

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    if (!m_grows)
        outer->setSizeConstraint(QLayout::SetFixedSize);
    auto* content = m_content = new QVBoxLayout;
    content->setContentsMargins(ContentMargin, ContentMargin, ContentMargin, ContentMargin);
    content->setSpacing(ContentSpacing);
    if (form.largeType()) {
        // Read at a distance on a window larger than the form: the form in
        // the middle, most of the window's width, or all it needs, and room
        // between its lines.
        auto* middle = new QHBoxLayout;
        middle->addStretch(1);
        middle->addLayout(content, 18);
        middle->addStretch(1);
        content->setSpacing(fontMetrics().height());
        outer->addStretch(1);
        outer->addLayout(middle);
        outer->addStretch(1);
    } else {
        outer->addLayout(content);
    }
    addFormLayout(*content, form.layout(), [this](Control& control) { return bind(control); });
    styleLabels(form.layout());
    nameTextBoxes(form.layout());
    // A control the layout forgot still gets a place.
    for (Control* control : form.controls())
        if (!m_widgets.count(control))
            content->addWidget(bind(*control));
    // A box without a label of its own is named after its form.
    for (Control* control : form.controls())
        if (control->kind() == ControlKind::TextBox && widgetOf(control)->accessibleName().isEmpty())
            widgetOf(control)->setAccessibleName(toQString(form.caption()).simplified());

    content->addStrut(MinimumWidth - 2 * ContentMargin);
    m_status = new QStatusBar(this);
    m_status->setSizeGripEnabled(m_grows && !m_fullScreen);
    if (form.largeType())
        enlargeButtons();
    m_note = new StatusNote(m_status);
    m_status->addWidget(m_note, 1);
    outer->addWidget(m_status);

    setTabOrderFromForm();
    form.setView(this);
}

FormWindow::~FormWindow()
{
    detach();
}

void FormWindow::detach()
{
    for (auto& binding : m_bindings)
        binding->detach();
    if (m_form)
        m_form->setView(nullptr);
    m_form = nullptr;
    if (m_pause)
        m_pause->stop();
}

QWidget* FormWindow::bind(Control& control)
{
    if (auto it = m_widgets.find(&control); it != m_widgets.end())
        return it->second;
    std::unique_ptr<ControlBinding> binding;
    switch (control.kind()) {
    case ControlKind::Label:
        binding = std::make_unique<LabelBinding>(static_cast<Label&>(control), *this);
        break;
    case ControlKind::TextBox: {
        auto& box = static_cast<TextBox&>(control);
        if (auto* report = dynamic_cast<ReportBox*>(&box))
            binding = std::make_unique<ReportViewBinding>(*report, *this);
        else
            binding = std::make_unique<LineEditBinding>(box, *this);
        break;
    }
    case ControlKind::OptionButton:
        binding = std::make_unique<ButtonBinding>(
            control, *this, optionGroup(static_cast<OptionButton&>(control).group()));
        break;
    case ControlKind::CommandButton:
    case ControlKind::CheckBox:
        binding = std::make_unique<ButtonBinding>(control, *this, nullptr);
        break;
    case ControlKind::Chart:
        binding = std::make_unique<ChartBinding>(static_cast<ChartBox&>(control), *this);
        break;
    case ControlKind::QrCode:
        binding = std::make_unique<QrCodeBinding>(static_cast<QrCodeBox&>(control), *this);
        break;
    case ControlKind::Table:
        binding = std::make_unique<TableBinding>(static_cast<Table&>(control), *this);
        break;
    }
    binding->refresh();
    QWidget* widget = binding->widget();
    m_widgets[&control] = widget;
    m_bindings.push_back(std::move(binding));
    return widget;
}

void FormWindow::enlargeButtons()
{
    // Buttons easy to hit, and a focus frame seen from a distance.
    sizeButtons();
    setStyleSheet(QStringLiteral("QPushButton { padding: 0 0.6em; border: 3px solid palette(mid);"
                                 " border-radius: 6px; background: palette(button); }"
                                 "QPushButton:focus { border-color: palette(highlight); }"
                                 "QPushButton:pressed { background: palette(midlight); }"));
}

void FormWindow::styleLabels(const LayoutNode& root)
{
    // Lines of text that stand on their own in the form's main column are centred.
    if (root.kind == LayoutNode::Kind::Column) {
        for (const LayoutNode& node : root.children) {
            if (node.kind != LayoutNode::Kind::Item || !node.control
                || node.control->kind() != ControlKind::Label)
                continue;
            if (auto* label = qobject_cast<QLabel*>(widgetOf(node.control))) {
                label->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
                // In large type a long line would not fit the screen.
                label->setWordWrap(m_form->largeType());
            }
        }
    }
    styleNode(root);
}

void FormWindow::styleNode(const LayoutNode& node)
{
    for (const LayoutNode& child : node.children)
        styleNode(child);
    if (node.kind != LayoutNode::Kind::Item || !node.control)
        return;
    if (node.style == LayoutNode::Style::Bold) {
        if (QWidget* widget = widgetOf(node.control)) {
            QFont bold = widget->font();
            bold.setBold(true);
            widget->setFont(bold);
        }
        return;
    }
    if (node.control->kind() != ControlKind::Label)
        return;
    switch (node.style) {
    case LayoutNode::Style::Plain:
    case LayoutNode::Style::Bold:
        break;
    case LayoutNode::Style::Heading:
        if (auto* label = qobject_cast<QLabel*>(widgetOf(node.control))) {
            QFont heading = label->font();
            heading.setBold(true);
            heading.setPointSizeF(heading.pointSizeF() * 1.6);
            label->setFont(heading);
        }
        break;
    case LayoutNode::Style::Paragraph:
        if (auto* label = qobject_cast<QLabel*>(widgetOf(node.control))) {
            label->setWordWrap(true);
            label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
            // Wide enough to read, free to take the form's width where it has more.
            label->setMinimumWidth(label->fontMetrics().averageCharWidth() * ParagraphCharacters);
        }
        break;
    case LayoutNode::Style::ItemCaption:
        for (auto& binding : m_bindings)
            if (binding->widget() == widgetOf(node.control))
                if (auto* label = qobject_cast<LabelBinding*>(binding.get()))
                    label->setItemNumber(node.number);
        break;
    }
}

void FormWindow::nameTextBoxes(const LayoutNode& node)
{
    for (const LayoutNode& child : node.children)
        nameTextBoxes(child);
    // A box is named by the label beside it in its row: a questionnaire item's
    // caption (on either side) or else the label in front of it.
    const std::vector<LayoutNode>& cells = node.children;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        const Control* box = cells[i].control;
        if (cells[i].kind != LayoutNode::Kind::Item || !box || box->kind() != ControlKind::TextBox)
            continue;
        QString name;
        for (const LayoutNode& cell : cells)
            if (cell.style == LayoutNode::Style::ItemCaption && cell.control)
                name = QStringLiteral("Item %1, %2")
                           .arg(cell.number)
                           .arg(captionText(*cell.control).section(QLatin1Char('.'), 1).trimmed());
        for (std::size_t j = i; name.isEmpty() && j-- > 0;)
            if (cells[j].kind == LayoutNode::Kind::Item && cells[j].control
                && cells[j].control->kind() == ControlKind::Label)
                name = captionText(*cells[j].control);
        if (QWidget* widget = widgetOf(box); widget && !name.isEmpty())
            widget->setAccessibleName(name);
    }
}

QButtonGroup* FormWindow::optionGroup(const std::string& name)
{
    QButtonGroup*& group = m_optionGroups[name];
    if (!group)
        group = new QButtonGroup(this);
    return group;
}

void FormWindow::setTabOrderFromForm()
{
    QWidget* previous = nullptr;
    for (Control* control : m_form->controls()) {
        QWidget* widget = widgetOf(control);
        if (!widget || widget->focusPolicy() == Qt::NoFocus)
            continue;
        if (previous)
            QWidget::setTabOrder(previous, widget);
        previous = widget;
    }
}

void FormWindow::afterPause(int milliseconds, std::function<void()> fire)
{
    if (!m_pause) {
        m_pause = new QTimer(this);
        m_pause->setSingleShot(true);
        connect(m_pause, &QTimer::timeout, this, [this] {
            if (m_form && m_afterPause)
                m_ui.handle(m_form->program(), m_afterPause);
        });
    }
    m_afterPause = std::move(fire);
    m_pause->start(milliseconds);
}

QWidget* FormWindow::widgetOf(const Control* control) const
{
    auto it = m_widgets.find(control);
    return it == m_widgets.end() ? nullptr : it->second;
}

void FormWindow::centre()
{
    if (m_fullScreen)
        return;
    layout()->activate();
    QScreen* display = m_owner ? m_owner->screen() : screen();
    const QRect available = display ? display->availableGeometry() : QRect();
    if (!m_grows) {
        adjustSize();
    } else if (!m_sized) {
        // Shown large at first: its contents' width, most of the screen's height.
        m_sized = true;
        QSize size = sizeHint();
        if (available.isValid())
            size = QSize(std::min(size.width(), available.width()),
                static_cast<int>(available.height() * GrownHeight));
        resize(size);
    }
    const QRect around = m_owner && m_owner->isVisible() ? m_owner->frameGeometry() : available;
    QPoint topLeft = around.center() - QPoint(width() / 2, height() / 2);
    if (available.isValid()) {
        topLeft.setX(std::clamp(
            topLeft.x(), available.left(), std::max(available.left(), available.right() - width())));
        topLeft.setY(std::clamp(
            topLeft.y(), available.top(), std::max(available.top(), available.bottom() - height())));
    }
    move(topLeft);
}

void FormWindow::showStatus(const QString& text)
{
    static_cast<StatusNote*>(m_note)->setNote(text);
    if (m_openPdf)
        m_openPdf->hide();
}

void FormWindow::offerPdf(const QString& path)
{
    if (!m_openPdf) {
        m_openPdf = new QPushButton(QStringLiteral("Open PDF"), m_status);
        m_openPdf->setObjectName(QStringLiteral("openPdf"));
        m_openPdf->setFocusPolicy(Qt::NoFocus);
        m_openPdf->setAccessibleName(QStringLiteral("Open the printed PDF"));
        connect(m_openPdf, &QPushButton::clicked, this, [this] { OkMessage::openFile(this, m_pdf); });
        m_status->addPermanentWidget(m_openPdf);
    }
    m_pdf = path;
    m_openPdf->setToolTip(path);
    m_openPdf->show();
}

void FormWindow::captionChanged()
{
    if (m_form)
        setWindowTitle(toQString(m_form->caption()));
}

void FormWindow::flashFocused()
{
    QWidget* widget = m_form ? widgetOf(m_form->focused()) : nullptr;
    if (!widget || !widget->isVisible())
        return;
    if (!m_flash) {
        m_flash = new QFrame(this);
        m_flash->setObjectName(QStringLiteral("refusalFlash"));
        m_flash->setAttribute(Qt::WA_TransparentForMouseEvents);
        m_flash->setFocusPolicy(Qt::NoFocus);
        m_flash->setStyleSheet(
            QStringLiteral("QFrame { border: %1px solid #d00000; background: transparent; }")
                .arg(FlashWidth));
    }
    const QRect box(widget->mapTo(this, QPoint(0, 0)), widget->size());
    m_flash->setGeometry(box.adjusted(-FlashWidth, -FlashWidth, FlashWidth, FlashWidth));
    m_flash->show();
    m_flash->raise();
    QTimer::singleShot(FlashMilliseconds, m_flash, &QWidget::hide);
}

void FormWindow::fitLargeType()
{
    // Large type, but no larger than the screen holds: where the form as it
    // stands needs more room, the type steps down, never below the desktop's.
    const QScreen* shownOn = screen();
    if (!shownOn)
        return;
    const QSize room = shownOn->availableGeometry().size();
    constexpr double Step = 0.9;
    const double floor = QApplication::font().pointSizeF();
    for (;;) {
        layout()->activate();
        const QSize need = minimumSizeHint();
        const int height
            = layout()->hasHeightForWidth() ? layout()->totalHeightForWidth(room.width()) : need.height();
        if ((need.width() <= room.width() && height <= room.height()) || font().pointSizeF() * Step < floor)
            return;
        // Type set on a widget of its own (a heading) steps down with the rest.
        for (auto* child : findChildren<QWidget*>())
            if (child->testAttribute(Qt::WA_SetFont)) {
                QFont smaller = child->font();
                smaller.setPointSizeF(smaller.pointSizeF() * Step);
                child->setFont(smaller);
            }
        QFont smaller = font();
        smaller.setPointSizeF(smaller.pointSizeF() * Step);
        setFont(smaller);
        m_content->setSpacing(fontMetrics().height());
        sizeButtons();
    }
}

void FormWindow::sizeButtons()
{
    const int height = fontMetrics().height() * 2;
    for (auto* button : findChildren<QPushButton*>())
        button->setMinimumHeight(height);
}

void FormWindow::focusChanged()
{
    if (!m_form)
        return;
    if (m_form->largeType())
        fitLargeType();
    QWidget* widget = widgetOf(m_form->focused());
    if (widget && QApplication::focusWidget() != widget)
        widget->setFocus(Qt::OtherFocusReason);
}

void FormWindow::closeEvent(QCloseEvent* event)
{
    if (!m_form) {
        event->accept();
        return;
    }
    // Forms are left through their buttons; only a form with a close box answers it.
    event->ignore();
    Form& form = *m_form;
    m_ui.handle(form.program(), [&form] { form.requestClose(); });
}

void FormWindow::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier && m_form) {
        Form& form = *m_form;
        m_ui.handle(form.program(), [&form] { form.pressKey(SpecialKey::Escape); });
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

bool FormWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress || !m_form || !m_form->isolates())
        return QWidget::eventFilter(watched, event);
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget || widget->window() != this)
        return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    Form& form = *m_form;
    if (key->key() == Qt::Key_Left || key->key() == Qt::Key_Right) {
        const SpecialKey special = key->key() == Qt::Key_Left ? SpecialKey::Left : SpecialKey::Right;
        m_ui.handle(form.program(), [&form, special] { form.pressKey(special); });
        return true;
    }
    const QString text = key->text();
    if (text.size() != 1 || !text[0].isDigit() || text[0].unicode() > '9')
        return false;
    // A digit held down answers once, not an item after another.
    if (!key->isAutoRepeat()) {
        const char digit = static_cast<char>(text[0].unicode());
        m_ui.handle(form.program(), [&form, digit] { form.typeKey(digit); });
    }
    return true;
}

} // namespace tav
