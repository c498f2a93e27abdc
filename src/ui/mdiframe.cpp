#include "ui/mdiframe.h"

#include "ui/form.h"
#include "ui/syscolor.h"
#include "ui/systemmenu.h"
#include "ui/twips.h"

#include <QApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>
#include <QShortcut>
#include <QTimer>
#include <QWindow>

#if QUORVEL_HAVE_XCB
#include <xcb/xcb.h>

#include <cstdlib>
#endif

#include <cmath>

namespace ui {

namespace {

// Whether a window manager runs that will maximise and restore the frame. Only X11 can be
// without one; other platforms place their windows themselves.
bool windowManagerRunning()
{
#if QUORVEL_HAVE_XCB
    const auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || !x11->connection())
        return true;
    xcb_connection_t* c = x11->connection();
    static constexpr char kCheck[] = "_NET_SUPPORTING_WM_CHECK";
    xcb_intern_atom_reply_t* atom =
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 1, sizeof kCheck - 1, kCheck), nullptr);
    if (!atom)
        return true;
    bool running = false;
    if (atom->atom != XCB_ATOM_NONE) {
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
        xcb_get_property_reply_t* prop = xcb_get_property_reply(
            c, xcb_get_property(c, 0, root, atom->atom, XCB_ATOM_WINDOW, 0, 1), nullptr);
        running = prop && xcb_get_property_value_length(prop) > 0;
        free(prop);
    }
    free(atom);
    return running;
#else
    return true;
#endif
}

}  // namespace

Workspace::Workspace(QWidget* parent) : QMdiArea(parent), back_(sysColor(kAppWorkspace))
{
    // The frame turns the scroll bars on once it has shown.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

void Workspace::scrollContentsBy(int dx, int dy)
{
    QMdiArea::scrollContentsBy(dx, dy);
    // That moved the windows and the painted picture with them; the picture stays where it was.
    viewport()->update();
}

void Workspace::setPicture(pictures::Picture picture)
{
    picture_ = std::move(picture);
    renderFirstFrame();
    viewport()->update();
}

void Workspace::setBackColor(const QColor& c)
{
    back_ = c;
    renderFirstFrame();
    viewport()->update();
}

void Workspace::renderFirstFrame()
{
    firstFrame_ = {};
    if (!picture_ || window()->isVisible() || !viewport()->screen())
        return;
    firstSize_ = picture_->logicalSize(logicalDpiX());
    firstPart_ = pictures::screenPart(firstSize_, viewport()->screen()->size());
    firstFrame_ = std::async(std::launch::async, [picture = picture_, size = firstSize_, part = firstPart_,
                                                  dpr = viewport()->screen()->devicePixelRatio(), back = back_] {
        return pictures::renderPart(*picture, size, part, dpr, back);
    });
}

QRectF Workspace::pictureRect() const
{
    if (!picture_)
        return {};
    const QSizeF size = picture_->logicalSize(logicalDpiX());
    const QSizeF area = viewport()->size();
    // Whole pixels, so that a picture's part rendered before lands on whole pixels too.
    return {QPointF(std::floor((area.width() - size.width()) / 2), std::floor((area.height() - size.height()) / 2)),
            size};
}

pictures::Screen Workspace::pictureScreen() const
{
    const QScreen* s = viewport()->screen();
    if (!s)
        s = QGuiApplication::primaryScreen();
    if (!s)
        return {viewport()->size(), viewport()->devicePixelRatioF(), qreal(logicalDpiX())};
    return {s->size(), s->devicePixelRatio(), qreal(logicalDpiX())};
}

void Workspace::paintEvent(QPaintEvent* e)
{
    QPainter p(viewport());
    const QRectF full = picture_ ? pictureRect() : QRectF();
    const QRect visible = full.toAlignedRect().intersected(viewport()->rect());
    if (!visible.isEmpty() && firstFrame_.valid()) {
        const QImage first = firstFrame_.get();  // gone after this paint
        const qreal dpr = viewport()->devicePixelRatioF();
        const QRect shown = visible.translated(-full.topLeft().toPoint());
        if (!first.isNull() && firstPart_.contains(shown) && firstSize_ == full.size()
            && qFuzzyCompare(first.devicePixelRatio(), dpr)) {
            // An opaque frame covers its part: the back colour goes only around it, so that the
            // window's buffer is written once.
            const QRegion around = first.hasAlphaChannel() ? QRegion(e->rect()) : QRegion(e->rect()) - visible;
            for (const QRect& a : around)
                p.fillRect(a, back_);
            const QRect r = shown.translated(-firstPart_.topLeft());
            p.drawImage(QRectF(visible), first, QRectF(QPointF(r.topLeft()) * dpr, QSizeF(r.size()) * dpr));
            return;
        }
    }
    p.fillRect(e->rect(), back_);
    if (visible.isEmpty())
        return;
    // Straight into the window's own buffer, clipped to what needs painting: a copy of the
    // rendered picture would cost as much memory again as the window.
    p.setClipRegion(e->region());
    p.setRenderHint(QPainter::Antialiasing);
    picture_->render(p, full);
}

MdiFrame::MdiFrame() : area_(new Workspace(this))
{
    setCentralWidget(area_);
    connect(area_, &QMdiArea::subWindowActivated, this, &MdiFrame::childActivated);

    closeChild_ = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_F4), this);
    connect(closeChild_, &QShortcut::activated, this, [this] {
        if (QMdiSubWindow* sw = area_->activeSubWindow())
            sw->close();
    });
    nextChild_ = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_F6), this);
    connect(nextChild_, &QShortcut::activated, area_, &QMdiArea::activateNextSubWindow);
    windowMenu_ = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_Minus), this);
    connect(windowMenu_, &QShortcut::activated, this, [this] {
        if (QMdiSubWindow* sw = area_->activeSubWindow(); sw && qobject_cast<SystemMenu*>(sw->systemMenu()))
            sw->showSystemMenu();
    });
    updateFrameKeys();
    qApp->installEventFilter(this);
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) { focusMoved(now); });
}

MdiFrame::~MdiFrame()
{
    qApp->removeEventFilter(this);
    qApp->disconnect(this);
    // Destroying the children would report activations into a half-destroyed frame.
    area_->disconnect(this);
    // Nor may the children's end reach it, closed ones waiting for deletion too.
    for (QMdiSubWindow* sw : area_->findChildren<QMdiSubWindow*>()) {
        sw->disconnect(this);
        if (QWidget* form = sw->widget())
            form->disconnect(this);
    }
    if (holder_)
        QApplication::restoreOverrideCursor();
}

void MdiFrame::setClientSizeTwips(int width, int height)
{
    // The layout gives the menu bar its height for this width first, the workspace the rest.
    const int w = px(width);
    resize(w, px(height) + menuBar()->heightForWidth(w));
}

QMenu* MdiFrame::addOwnMenu(const QString& title)
{
    auto* m = new QMenu(title, this);
    ownMenus_.append(m);
    updateMenus();
    return m;
}

void MdiFrame::activate(QMdiSubWindow* sw) { area_->setActiveSubWindow(sw); }

void MdiFrame::setPicture(pictures::Picture picture) { area_->setPicture(std::move(picture)); }

pictures::Picture MdiFrame::Picture() const { return area_->picture(); }

void MdiFrame::setBackColor(const QColor& c) { area_->setBackColor(c); }

QColor MdiFrame::BackColor() const { return area_->backColor(); }

pictures::Screen MdiFrame::pictureScreen() const { return area_->pictureScreen(); }

Form* MdiFrame::activeForm() const
{
    QMdiSubWindow* sw = area_->activeSubWindow();
    return sw ? qobject_cast<Form*>(sw->widget()) : nullptr;
}

QMdiSubWindow* MdiFrame::adopt(Form* form)
{
    const Qt::WindowFlags flags = form->bareTitleBar()
        ? (Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
        : (Qt::SubWindow | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
           | Qt::WindowCloseButtonHint);
    QMdiSubWindow* sw = area_->addSubWindow(form, flags);
    sw->setAttribute(Qt::WA_DeleteOnClose);
    sw->setOption(QMdiSubWindow::RubberBandResize, false);
    sw->setWindowTitle(form->windowTitle());
    // The program's icon, unless the window brings its own.
    sw->setWindowIcon(form->testAttribute(Qt::WA_SetWindowIcon) ? form->windowIcon() : windowIcon());
    sw->adjustSize();
    sw->setFixedSize(sw->sizeHint());
    // Qt's placer keeps a new child clear of the others only in what shows of the workspace; in a
    // scrolled one that is not where the workspace begins, so the child opens at its top left
    // instead, unless it chooses its own place.
    if (const QPoint by = scrolled(); !by.isNull())
        sw->move(-by);
    // Qt's own window menu offers Size and Maximize and binds Close to Ctrl+W; ours does not.
    sw->setSystemMenu(form->bareTitleBar() ? nullptr : new SystemMenu(sw));
    connect(sw, &QMdiSubWindow::windowStateChanged, this,
            [this, sw](Qt::WindowStates was, Qt::WindowStates now) { childStateChanged(sw, was, now); });
    connect(sw, &QObject::destroyed, this, [this, sw] {
        places_.remove(sw);
        restoreAt_.remove(sw);
        QTimer::singleShot(0, this, [this] { updateMenus(); });
    });
    connect(form, &Form::inputHeld, this, [this](Form* f, bool held) { held ? holdInputFor(f) : releaseInput(f); });
    connect(form, &Form::closing, this, [this] {
        QTimer::singleShot(0, this, [this] { updateMenus(); });
    });
    updateFrameKeys();
    return sw;
}

void MdiFrame::updateFrameKeys()
{
    const bool children = !area_->subWindowList().isEmpty();
    closeChild_->setEnabled(children);
    nextChild_->setEnabled(children && !holder_);
    windowMenu_->setEnabled(children);
}

void MdiFrame::childActivated(QMdiSubWindow* sw)
{
    // A click gives the focus before any filter sees it: the holder takes the activation back.
    if (holder_ && sw && holder_->subWindow() && sw != holder_->subWindow()) {
        area_->setActiveSubWindow(holder_->subWindow());
        return;
    }
    if (auto* form = sw ? qobject_cast<Form*>(sw->widget()) : nullptr) {
        // The keyboard cannot reach a minimised window's controls: bring it back.
        if (sw->isMinimized() && keyboardInput_)
            sw->showNormal();
        // Qt forgets the focus of a window it deactivates or minimises, and hands it to the first
        // control or to the frame; only a click on a control may choose another one.
        QWidget* focus = QApplication::focusWidget();
        const bool clicked = focus && focus == clickFocused_ && form->isAncestorOf(focus);
        if (clicked)
            form->rememberFocus(focus);  // the click came before the window was active
        else if (!sw->isMinimized())
            form->restoreFocus();
        bringIntoView(sw);
    }
    updateMenus();
}

void MdiFrame::childStateChanged(QMdiSubWindow* sw, Qt::WindowStates was, Qt::WindowStates now)
{
    const bool minimised = now & Qt::WindowMinimized;
    if (minimised == bool(was & Qt::WindowMinimized))
        return;
    auto* form = qobject_cast<Form*>(sw->widget());
    if (minimised) {
        // Qt keeps the place in what showed of the workspace, which scrolling changes.
        restoreAt_.insert(sw, places_.value(sw, sw->pos() + scrolled()));
        // The keys go on to the window active before, as they cannot reach a minimised one.
        if (sw != area_->activeSubWindow() || holder_)
            return;
        const QList<QMdiSubWindow*> order = area_->subWindowList(QMdiArea::ActivationHistoryOrder);
        for (auto it = order.crbegin(); it != order.crend(); ++it) {
            if (*it != sw && !(*it)->isMinimized()) {
                area_->setActiveSubWindow(*it);
                return;
            }
        }
        return;
    }
    if (const auto at = restoreAt_.constFind(sw); at != restoreAt_.constEnd()) {
        sw->move(*at - scrolled());
        restoreAt_.erase(at);
    }
    if (form && sw == area_->activeSubWindow()) {
        form->restoreFocus();
        bringIntoView(sw);
    }
}

QPoint MdiFrame::scrolled() const
{
    return {area_->horizontalScrollBar()->value(), area_->verticalScrollBar()->value()};
}

void MdiFrame::holdInputFor(Form* form)
{
    if (holder_ == form)
        return;
    releaseInput(holder_);
    holder_ = form;
    if (!form)
        return;
    connect(form, &Form::closing, this, &MdiFrame::releaseInput, Qt::UniqueConnection);
    waitCursor_ = false;
    QApplication::setOverrideCursor(Qt::BusyCursor);
    updateHeldCursor(QApplication::widgetAt(QCursor::pos()));
    updateFrameKeys();
}

void MdiFrame::releaseInput(Form* form)
{
    if (!holder_ || holder_ != form)
        return;
    disconnect(form, &Form::closing, this, &MdiFrame::releaseInput);
    holder_ = nullptr;
    QApplication::restoreOverrideCursor();
    updateFrameKeys();
}

namespace {

QMdiSubWindow* childOf(QObject* o)
{
    for (; o; o = o->parent()) {
        if (auto* sw = qobject_cast<QMdiSubWindow*>(o))
            return sw;
    }
    return nullptr;
}

}  // namespace

// Whether e would reach a child other than the one that holds the input, or switch to one.
bool MdiFrame::heldFrom(QObject* receiver, QEvent* e) const
{
    switch (e->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride: {
        // The workspace's own window switch.
        const auto* ke = static_cast<QKeyEvent*>(e);
        return (ke->modifiers() & Qt::ControlModifier) && (ke->key() == Qt::Key_Tab || ke->key() == Qt::Key_Backtab);
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::ContextMenu: {
        QMdiSubWindow* sw = childOf(receiver);
        return sw && sw->mdiArea() == area_ && sw != holder_->subWindow();
    }
    default: return false;
    }
}

void MdiFrame::updateHeldCursor(QObject* entered)
{
    QMdiSubWindow* sw = childOf(entered);
    const bool wait = sw && sw->mdiArea() == area_ && sw != holder_->subWindow();
    if (wait != waitCursor_) {
        waitCursor_ = wait;
        QApplication::changeOverrideCursor(wait ? Qt::WaitCursor : Qt::BusyCursor);
    }
}

void MdiFrame::focusMoved(QWidget* now)
{
    // What Qt does with the focus while it activates a window is not the window's own choice:
    // only a move inside the active child counts.
    QMdiSubWindow* sw = area_->activeSubWindow();
    auto* form = sw ? qobject_cast<Form*>(sw->widget()) : nullptr;
    if (form && now && form->isAncestorOf(now) && !sw->isMinimized()) {
        form->rememberFocus(now);
        scrollTo(QRect(now->mapTo(area_->viewport(), QPoint()), now->size()));
    }
}

// The active child as far as it fits from its top-left corner, then the control with the focus.
void MdiFrame::bringIntoView(QMdiSubWindow* sw)
{
    if (!sw || sw->isMinimized())
        return;
    scrollTo(sw->geometry());
    if (QWidget* focus = QApplication::focusWidget(); focus && sw->isAncestorOf(focus))
        scrollTo(QRect(focus->mapTo(area_->viewport(), QPoint()), focus->size()));
}

// Scrolls the workspace as little as it takes to show r (in the viewport), or its top-left
// corner where it is larger.
void MdiFrame::scrollTo(const QRect& r)
{
    const QSize view = area_->viewport()->size();
    const auto along = [](QScrollBar* bar, int start, int end, int size) {
        int by = end > size ? end - size : 0;
        if (start - by < 0)
            by = start;
        if (by != 0)
            bar->setValue(bar->value() + by);
    };
    along(area_->horizontalScrollBar(), r.left(), r.left() + r.width(), view.width());
    along(area_->verticalScrollBar(), r.top(), r.top() + r.height(), view.height());
}

void MdiFrame::updateMenus()
{
    updateFrameKeys();
    QList<QMenu*> wanted;
    if (Form* f = activeForm())
        wanted = f->menus();
    else if (area_->subWindowList().isEmpty())
        wanted = ownMenus_;
    else
        return;  // the frame lost activation; the last child's menus stay
    if (currentMenus() == wanted)
        return;
    menuBar()->clear();
    shown_.clear();
    for (QMenu* m : wanted) {
        menuBar()->addMenu(m);
        shown_.append(m);
    }
}

QList<QMenu*> MdiFrame::currentMenus() const
{
    QList<QMenu*> menus;
    for (const QPointer<QMenu>& m : shown_)
        if (m)
            menus.append(m);
    return menus;
}

bool MdiFrame::eventFilter(QObject* watched, QEvent* e)
{
    if (holder_) {
        if (e->type() == QEvent::Enter)
            updateHeldCursor(watched);
        if (heldFrom(watched, e))
            return true;
    }
    switch (e->type()) {
    case QEvent::Move:
        if (auto* sw = qobject_cast<QMdiSubWindow*>(watched); sw && sw->mdiArea() == area_ && !sw->isMinimized())
            places_.insert(sw, sw->pos() + scrolled());
        break;
    case QEvent::ShortcutOverride: {
        keyboardInput_ = true;
        // A focused text box would take Ctrl+A and friends; the menu's shortcuts come first.
        const QKeySequence seq(static_cast<QKeyEvent*>(e)->keyCombination());
        for (const QPointer<QMenu>& m : std::as_const(shown_)) {
            if (!m)
                continue;
            for (QAction* a : m->actions())
                if (a->isEnabled() && a->shortcut() == seq) {
                    e->ignore();
                    return true;
                }
        }
        break;
    }
    case QEvent::KeyPress:
        keyboardInput_ = true;
        break;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        keyboardInput_ = false;
        break;
    case QEvent::Paint:
        // At start the window shows at its restored size for a moment, until the window manager
        // maximises it: scroll bars shown for the windows beyond, and hidden again only after
        // the next paint, would make the picture be painted twice. They come after the first paint.
        if (watched == area_->viewport() && area_->horizontalScrollBarPolicy() == Qt::ScrollBarAlwaysOff)
            QTimer::singleShot(0, this, [this] {
                area_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
                area_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
                bringIntoView(area_->activeSubWindow());
            });
        break;
    case QEvent::Resize:
        // A smaller workspace (the window restored) keeps the active child in view; its scroll
        // bars take their new ranges first.
        if (watched == area_->viewport())
            QTimer::singleShot(0, this, [this] { bringIntoView(area_->activeSubWindow()); });
        break;
    case QEvent::FocusIn:
        // The style hears of focus changes too.
        if (watched->isWidgetType())
            clickFocused_ = static_cast<QFocusEvent*>(e)->reason() == Qt::MouseFocusReason
                ? static_cast<QWidget*>(watched)
                : nullptr;
        break;
    default: break;
    }
    return QMainWindow::eventFilter(watched, e);
}

void MdiFrame::changeEvent(QEvent* e)
{
    // Nobody else would make the window fill the screen, or give it its size back.
    if (e->type() == QEvent::WindowStateChange && !windowManagerRunning()) {
        const bool was = static_cast<QWindowStateChangeEvent*>(e)->oldState() & Qt::WindowMaximized;
        if (isMaximized() && !was) {
            restored_ = geometry();
            const QRect screenRect = screen()->availableGeometry();
            // QWidget::setGeometry on a shown window would end the state it is meant to show.
            if (QWindow* w = windowHandle(); w && isVisible())
                w->setGeometry(screenRect);
            else
                setGeometry(screenRect);
        } else if (was && !isMaximized() && !isMinimized() && restored_.isValid()) {
            setGeometry(restored_);
        }
    }
    QMainWindow::changeEvent(e);
}

}  // namespace ui
