/*
 * Shows the kit's Form model as Qt dialogs. FormDialog builds one widget per control and stores a
 * refresher for each that copies the model's state into the widget; user signals travel the other
 * way through calls such as user_set, click and select. quietly sets syncing_ while refreshers
 * run, so their widget changes are not read back as user input. The form reaches its dialog
 * through a FormView whose update and close call refresh and finish. QtWindows creates the
 * dialogs, optionally saves a PNG of each, and runs them modally or keeps modeless ones until they
 * are hidden.
 */
#include "kit/qt/qt_forms.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTabWidget>
#include <QTableWidget>
#include <QTextEdit>
#include <QTimer>
#include <QVBoxLayout>

#include <functional>
#include <map>

#include "kit/modal_attachment.h"
#include "kit/qt/key_map.h"

namespace ventas::kit::qt {

namespace {

// The explicit length means the view needs no terminator, and the bytes are read as UTF-8.
QString qs(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

std::string us(const QString& text) {
  return text.toStdString();
}

QColor qc(Rgb colour) {
  return QColor(colour.r, colour.g, colour.b);
}

// Left alignment, and any value not listed, falls through to left, vertically centred.
Qt::Alignment alignment(Align align) {
  switch (align) {
    case Align::Centre:
      return Qt::AlignCenter;
    case Align::Right:
      return Qt::AlignRight | Qt::AlignVCenter;
    case Align::Left:
      break;
  }
  return Qt::AlignLeft | Qt::AlignVCenter;
}

QFont qfont(const Font& font) {
  QFont shown(qs(font.name), font.size);
  shown.setBold(font.bold);
  return shown;
}

// The foreground goes to the roles for labels, input text and buttons; a background needs
// auto-fill, or Qt does not paint it. An unset colour keeps the widget's own palette.
void paint(QWidget* widget, std::optional<Rgb> foreground, std::optional<Rgb> background) {
  QPalette palette = widget->palette();
  if (foreground) {
    palette.setColor(QPalette::WindowText, qc(*foreground));
    palette.setColor(QPalette::Text, qc(*foreground));
    palette.setColor(QPalette::ButtonText, qc(*foreground));
  }
  if (background) {
    palette.setColor(QPalette::Window, qc(*background));
    palette.setColor(QPalette::Base, qc(*background));
    widget->setAutoFillBackground(true);
  }
  widget->setPalette(palette);
}

// What every control shares: place, font, colours, tool-tip, state.
void apply_style(QWidget* widget, const Control& control) {
  widget->setObjectName(qs(control.name()));
  const Geometry& at = control.geometry;
  // With no width or height the control is only moved and keeps Qt's own size.
  if (at.width > 0 && at.height > 0)
    widget->setGeometry(at.x, at.y, at.width, at.height);
  else
    widget->move(at.x, at.y);
  widget->setFont(qfont(control.font));
  paint(widget, control.foreground, control.background);
  widget->setToolTip(qs(control.tooltip));
  widget->setVisible(control.visible);
  widget->setEnabled(control.enabled);
}

void fill_menu(QMenu* shown, const MenuItems& menu) {
  for (const MenuEntry& entry : menu) {
    if (entry.is_separator()) {
      shown->addSeparator();
    } else if (!entry.submenu.empty()) {
      fill_menu(shown->addMenu(qs(entry.caption)), entry.submenu);
    } else {
      QAction* action = shown->addAction(qs(entry.caption));
      action->setEnabled(entry.enabled);
      // The lambda holds its own copy of the action, so it does not depend on the MenuEntry
      // staying alive; an empty action does nothing.
      Action run = entry.action;
      QObject::connect(action, &QAction::triggered, [run] {
        if (run) run();
      });
    }
  }
}

// The caption with "&" before the accelerator so Qt underlines it.
QString with_accelerator(const Button& button) {
  QString caption = qs(button.caption);
  // Literal ampersands are doubled so Qt shows them instead of taking them as a mnemonic, e.g. "A
  // & B" becomes "A && B".
  caption.replace("&", "&&");
  if (!button.accelerator) return caption;
  const QString letter = QString::fromUcs4(&*button.accelerator, 1);
  const qsizetype at = caption.indexOf(letter, 0, Qt::CaseInsensitive);
  // The first case-insensitive match gets the mark, e.g. "Guardar" with accelerator 'g' becomes
  // "&Guardar"; with no match nothing is underlined.
  if (at >= 0) caption.insert(at, '&');
  return caption;
}

class FormDialog;

// Forwards the form's notifications to a modal dialog: a control update to refresh, and close to
// finish.
class DialogView final : public FormView {
 public:
  explicit DialogView(FormDialog& dialog) : dialog_(dialog) {}
  void update(const Control* control) override;
  void close() override;

 private:
  FormDialog& dialog_;
};

class FormDialog final : public QDialog {
 public:
  FormDialog(Form& form, QWidget* parent);

  FormView& view() { return view_; }
  void refresh(const Control* control);
  void finish();
  void start_timers();

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void build();
  QWidget* host(const Control& control);
  QWidget* make(Control& control, QWidget* parent);
  QWidget* make_text_box(TextBox& box, QWidget* parent);
  QWidget* make_combo(ComboBox& combo, QWidget* parent);
  QWidget* make_radio(RadioGroup& group, QWidget* parent);
  QWidget* make_date(DatePicker& picker, QWidget* parent);
  QWidget* make_edit(EditBox& box, QWidget* parent);
  QWidget* make_grid(Grid& grid, QWidget* parent);
  void fill_table(QTableWidget* table, const Grid& grid);
  void sync_focus();
  // Runs a model update on the widgets without echoing it back as user input.
  void quietly(const std::function<void()>& change);

  Form& form_;
  DialogView view_{*this};
  // Keyed by the control's address, and the lambdas keep references into the form, so the form and
  // its controls must outlive the dialog.
  std::map<const Control*, std::function<void()>> refreshers_;
  // Keyed by control name; host() and sync_focus look controls up here.
  std::map<std::string, QWidget*> widgets_;
  std::map<std::string, QTabWidget*> tab_widgets_;
  std::vector<QTimer*> timers_;
  // True while the dialog is changing widgets itself; every signal handler returns early while it
  // is set.
  bool syncing_ = false;
  // Set once by finish; it stops timer ticks, a second finish and closeEvent's call to
  // form_.close().
  bool finished_ = false;
  // Folds many grid refreshes within one pass of the event loop into a single rebuild.
  bool grid_refresh_queued_ = false;
};

void DialogView::update(const Control* control) {
  dialog_.refresh(control);
}

void DialogView::close() {
  dialog_.finish();
}

FormDialog::FormDialog(Form& form, QWidget* parent) : QDialog(parent), form_(form) {
  setWindowTitle(qs(form.title()));
  // Drops the title-bar help button.
  Qt::WindowFlags flags = windowFlags() & ~Qt::WindowContextHelpButtonHint;
  if (form.flags.no_caption) flags |= Qt::FramelessWindowHint;
  if (form.flags.topmost) flags |= Qt::WindowStaysOnTopHint;
  if (form.flags.no_system_menu) flags &= ~(Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
  setWindowFlags(flags);
  resize(form.size.width, form.size.height);
  // Pins the size so the window cannot be resized.
  if (form.flags.no_resize) setFixedSize(form.size.width, form.size.height);
  if (form.position) move(form.position->x, form.position->y);
  paint(this, std::nullopt, form.background);
  build();
}

void FormDialog::build() {
  // Tab pages and frames first: the controls placed on them go above.
  for (const auto& control : form_.controls())
    if (control->kind() == ControlKind::Tabs) make(*control, host(*control));
  // host() finds only tab widgets already made, so Tabs are built before the frames and controls
  // that sit on their pages.
  for (const auto& control : form_.controls())
    if (control->kind() == ControlKind::Frame) make(*control, host(*control));
  for (const auto& control : form_.controls())
    if (control->kind() != ControlKind::Tabs && control->kind() != ControlKind::Frame)
      make(*control, host(*control));
  // Each top-level entry becomes a menu filled from its submenu.
  if (!form_.menu_bar.empty()) {
    auto* bar = new QMenuBar(this);
    for (const MenuEntry& entry : form_.menu_bar)
      fill_menu(bar->addMenu(qs(entry.caption)), entry.submenu);
  }
  for (FormTimer& timer : form_.timers()) {
    // Timers are created stopped; start_timers starts them once the form has opened.
    auto* shown = new QTimer(this);
    shown->setInterval(std::chrono::duration_cast<std::chrono::milliseconds>(timer.interval));
    // The lambda keeps a reference to the form's timer; a tick is skipped when that timer is
    // disabled, has no handler or the dialog has finished.
    connect(shown, &QTimer::timeout, this, [this, &timer] {
      if (timer.enabled && timer.on_tick && !finished_) timer.on_tick();
    });
    timers_.push_back(shown);
  }
  // Checking count first keeps operator[] from adding a null entry for a name with no widget.
  if (QWidget* focused = widgets_.count(form_.focused()) ? widgets_[form_.focused()] : nullptr)
    focused->setFocus();
}

void FormDialog::start_timers() {
  for (QTimer* timer : timers_) timer->start();
}

QWidget* FormDialog::host(const Control& control) {
  auto tabs = tab_widgets_.find(control.tabs);
  // A control not on tabs, or on tabs that are unknown, sits on the dialog itself.
  if (control.tabs.empty() || tabs == tab_widgets_.end()) return this;
  QWidget* page = tabs->second->widget(control.page);
  // QTabWidget::widget gives null for a page index out of range, which also falls back to the
  // dialog.
  return page ? page : this;
}

QWidget* FormDialog::make(Control& control, QWidget* parent) {
  QWidget* widget = nullptr;
  switch (control.kind()) {
    case ControlKind::Label: {
      auto& label = static_cast<Label&>(control);
      auto* shown = new QLabel(parent);
      // Plain text, so a caption with markup shows as written.
      shown->setTextFormat(Qt::PlainText);
      shown->setAlignment(alignment(label.align) | Qt::AlignTop);
      if (label.border) shown->setFrameShape(QFrame::Box);
      refreshers_[&control] = [shown, &label] { shown->setText(qs(label.caption())); };
      widget = shown;
      break;
    }
    case ControlKind::TextBox:
      widget = make_text_box(static_cast<TextBox&>(control), parent);
      break;
    case ControlKind::ComboBox:
      widget = make_combo(static_cast<ComboBox&>(control), parent);
      break;
    case ControlKind::CheckBox: {
      auto& check = static_cast<CheckBox&>(control);
      auto* shown = new QCheckBox(qs(check.caption), parent);
      connect(shown, &QCheckBox::clicked, this, [this, &check](bool on) {
        // The check box model takes the text "SI" or "NO".
        if (!syncing_) check.user_set(on ? "SI" : "NO");
      });
      refreshers_[&control] = [shown, &check] { shown->setChecked(check.checked()); };
      widget = shown;
      break;
    }
    case ControlKind::RadioGroup:
      widget = make_radio(static_cast<RadioGroup&>(control), parent);
      break;
    case ControlKind::DatePicker:
      widget = make_date(static_cast<DatePicker&>(control), parent);
      break;
    case ControlKind::EditBox:
      widget = make_edit(static_cast<EditBox&>(control), parent);
      break;
    case ControlKind::Button: {
      auto& button = static_cast<Button&>(control);
      auto* shown = new QPushButton(with_accelerator(button), parent);
      // Without auto-default, Enter does not press whichever button has focus; only the form's
      // default button is marked.
      shown->setAutoDefault(false);
      shown->setDefault(button.is_default);
      connect(shown, &QPushButton::clicked, this, [&button] { button.click(); });
      refreshers_[&control] = [shown, &button] { shown->setText(with_accelerator(button)); };
      widget = shown;
      break;
    }
    case ControlKind::Frame: {
      auto& frame = static_cast<Frame&>(control);
      auto* shown = new QGroupBox(qs(frame.caption), parent);
      refreshers_[&control] = [shown, &frame] { shown->setTitle(qs(frame.caption)); };
      widget = shown;
      break;
    }
    case ControlKind::Tabs: {
      auto& tabs = static_cast<Tabs&>(control);
      auto* shown = new QTabWidget(parent);
      // One empty page per name; controls hosted on a page are parented to it by index.
      for (const std::string& page : tabs.pages) shown->addTab(new QWidget, qs(page));
      // Connected after the pages are added, so making the first page current is not reported to
      // the model.
      connect(shown, &QTabWidget::currentChanged, this, [this, &tabs](int page) {
        if (!syncing_) tabs.select(page);
      });
      refreshers_[&control] = [shown, &tabs] { shown->setCurrentIndex(tabs.current()); };
      // Registered by name so host() can place later controls on its pages.
      tab_widgets_[control.name()] = shown;
      widget = shown;
      break;
    }
    case ControlKind::Grid:
      widget = make_grid(static_cast<Grid&>(control), parent);
      break;
  }
  apply_style(widget, control);
  // Grids get their own menu, because a table reports menu positions in its viewport's
  // coordinates.
  if (!control.context_menu.empty() && control.kind() != ControlKind::Grid) {
    widget->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(widget, &QWidget::customContextMenuRequested, this, [widget, &control](QPoint at) {
      QMenu menu;
      // The menu is built afresh from the control's current entries on each request.
      fill_menu(&menu, control.context_menu);
      menu.exec(widget->mapToGlobal(at));
    });
  }
  widgets_[control.name()] = widget;
  // Fills the new widget from the model with syncing_ set, so no signal goes back to the model.
  quietly(refreshers_[&control]);
  return widget;
}

QWidget* FormDialog::make_text_box(TextBox& box, QWidget* parent) {
  auto* shown = new QLineEdit(parent);
  if (box.password) shown->setEchoMode(QLineEdit::Password);
  shown->setReadOnly(box.read_only);
  if (box.max_length > 0) shown->setMaxLength(box.max_length);
  // A numeric box left at Left alignment is shown right-aligned.
  shown->setAlignment(
      alignment(box.numeric && box.align == Align::Left ? Align::Right : box.align));
  connect(shown, &QLineEdit::textEdited, this, [this, &box, shown](const QString& text) {
    if (syncing_) return;
    // A value the model refuses is replaced at once by the model's value, quietly.
    if (!box.user_set(us(text))) quietly([shown, &box] { shown->setText(qs(box.value())); });
  });
  refreshers_[&box] = [shown, &box] {
    // Comparing first keeps an unchanged value from resetting the text and its cursor.
    if (shown->text() != qs(box.value())) shown->setText(qs(box.value()));
  };
  return shown;
}

QWidget* FormDialog::make_combo(ComboBox& combo, QWidget* parent) {
  auto* shown = new QComboBox(parent);
  connect(shown, &QComboBox::activated, this, [this, &combo](int index) {
    // Qt's index is 0-based and the model takes 1-based text, e.g. the third item sends "3".
    if (!syncing_) combo.user_set(std::to_string(index + 1));
  });
  refreshers_[&combo] = [shown, &combo] {
    QStringList items;
    for (const std::string& item : combo.items()) items << qs(item);
    QStringList current;
    for (int i = 0; i < shown->count(); ++i) current << shown->itemText(i);
    // The list is rebuilt only when the items differ, so a refresh does not clear an unchanged
    // list.
    if (current != items) {
      shown->clear();
      shown->addItems(items);
    }
    // selected() is used here as a 0-based index, while user_set above takes 1-based text.
    shown->setCurrentIndex(combo.selected());
  };
  return shown;
}

QWidget* FormDialog::make_radio(RadioGroup& group, QWidget* parent) {
  auto* shown = new QGroupBox(parent);
  QBoxLayout* layout =
      group.horizontal ? static_cast<QBoxLayout*>(new QHBoxLayout(shown)) : new QVBoxLayout(shown);
  std::vector<QRadioButton*> buttons;
  for (std::size_t i = 0; i < group.items.size(); ++i) {
    auto* button = new QRadioButton(qs(group.items[i]), shown);
    layout->addWidget(button);
    buttons.push_back(button);
    // i is captured by value, so each button sends its own 1-based number.
    connect(button, &QRadioButton::clicked, this, [this, &group, i] {
      if (!syncing_) group.user_set(std::to_string(i + 1));
    });
  }
  refreshers_[&group] = [buttons, &group] {
    for (std::size_t i = 0; i < buttons.size(); ++i)
      buttons[i]->setChecked(static_cast<int>(i) == group.selected());
  };
  return shown;
}

QWidget* FormDialog::make_date(DatePicker& picker, QWidget* parent) {
  auto* shown = new QDateEdit(parent);
  shown->setCalendarPopup(true);
  // The same format is used for display and for the text sent to the model.
  shown->setDisplayFormat("dd/MM/yyyy");
  connect(shown, &QDateEdit::dateChanged, this, [this, &picker](QDate date) {
    if (!syncing_) picker.user_set(us(date.toString("dd/MM/yyyy")));
  });
  refreshers_[&picker] = [shown, &picker] {
    const Date value = picker.value();
    // An empty model date leaves the widget's date as it is.
    if (!value.empty()) shown->setDate(QDate(value.year(), value.month(), value.day()));
  };
  return shown;
}

QWidget* FormDialog::make_edit(EditBox& box, QWidget* parent) {
  // A rich box uses QTextEdit, but plain text is what passes between it and the model.
  if (box.rich) {
    auto* shown = new QTextEdit(parent);
    shown->setReadOnly(box.read_only);
    // textChanged also fires when the refresher sets text, hence both the guard and the
    // refresher's comparison.
    connect(shown, &QTextEdit::textChanged, this, [this, &box, shown] {
      if (!syncing_) box.user_set(us(shown->toPlainText()));
    });
    refreshers_[&box] = [shown, &box] {
      if (shown->toPlainText() != qs(box.value())) shown->setPlainText(qs(box.value()));
    };
    return shown;
  }
  auto* shown = new QPlainTextEdit(parent);
  shown->setReadOnly(box.read_only);
  // Wraps at the widget's width only when the model asks for word wrap.
  shown->setLineWrapMode(box.word_wrap ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
  connect(shown, &QPlainTextEdit::textChanged, this, [this, &box, shown] {
    if (!syncing_) box.user_set(us(shown->toPlainText()));
  });
  refreshers_[&box] = [shown, &box] {
    if (shown->toPlainText() != qs(box.value())) shown->setPlainText(qs(box.value()));
  };
  return shown;
}

QWidget* FormDialog::make_grid(Grid& grid, QWidget* parent) {
  auto* table = new QTableWidget(parent);
  table->setSelectionBehavior(QAbstractItemView::SelectRows);
  table->setSelectionMode(QAbstractItemView::SingleSelection);
  // Editing starts by double-click or the platform's edit key, and only in columns marked
  // editable.
  table->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
  table->verticalHeader()->setDefaultSectionSize(20);
  table->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(table, &QWidget::customContextMenuRequested, this, [table, &grid](QPoint at) {
    if (grid.context_menu.empty()) return;
    QMenu menu;
    fill_menu(&menu, grid.context_menu);
    menu.exec(table->viewport()->mapToGlobal(at));
  });
  // Header clicks go to the model by column index.
  connect(table->horizontalHeader(), &QHeaderView::sectionClicked, this, [this, &grid](int col) {
    if (!syncing_) grid.click_header(col);
  });
  connect(table, &QTableWidget::currentCellChanged, this, [this, &grid](int row, int, int, int) {
    if (!syncing_) grid.select_row(row);
  });
  connect(table, &QTableWidget::cellDoubleClicked, this, [this, &grid](int row, int col) {
    // In editable columns a double-click starts editing, so only other columns report it.
    if (!syncing_ && !grid.columns.at(col).editable) grid.double_click(row);
  });
  // fill_table runs under quietly, so setting items is not taken as an edit.
  connect(table, &QTableWidget::itemChanged, this, [this, table, &grid](QTableWidgetItem* item) {
    if (syncing_) return;
    // A refused edit shows the old value again.
    if (!grid.edit_cell(item->row(), item->column(), us(item->text())))
      quietly([&] { fill_table(table, grid); });
  });
  // Every refresh rebuilds the whole table from the model.
  refreshers_[&grid] = [this, table, &grid] { fill_table(table, grid); };
  return table;
}

void FormDialog::fill_table(QTableWidget* table, const Grid& grid) {
  table->setColumnCount(grid.column_count());
  QStringList headers;
  for (const GridColumn& column : grid.columns) headers << qs(column.header);
  table->setHorizontalHeaderLabels(headers);
  table->setRowCount(grid.row_count());
  for (int col = 0; col < grid.column_count(); ++col) {
    // Hidden columns keep their width unset.
    table->setColumnHidden(col, grid.column_hidden(col));
    if (!grid.column_hidden(col)) table->setColumnWidth(col, grid.columns[col].width);
  }
  for (int row = 0; row < grid.row_count(); ++row)
    for (int col = 0; col < grid.column_count(); ++col) {
      auto* item = new QTableWidgetItem(qs(grid.cell_text(row, col)));
      item->setTextAlignment(alignment(grid.columns[col].align));
      const GridCell& cell = grid.cell(row, col);
      // A cell's own colour wins over the grid's; with neither, Qt's default stays.
      if (auto fg = cell.foreground ? cell.foreground : grid.foreground)
        item->setForeground(qc(*fg));
      if (auto bg = cell.background ? cell.background : grid.background)
        item->setBackground(qc(*bg));
      Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
      if (grid.columns[col].editable) flags |= Qt::ItemIsEditable;
      item->setFlags(flags);
      table->setItem(row, col, item);
    }
  // Restores the model's selection; a negative row selects nothing.
  if (grid.selected_row() >= 0) table->selectRow(grid.selected_row());
}

void FormDialog::quietly(const std::function<void()>& change) {
  if (!change) return;
  // The previous flag is restored, so a quietly nested inside another keeps the outer one on.
  const bool was = syncing_;
  syncing_ = true;
  change();
  syncing_ = was;
}

void FormDialog::refresh(const Control* control) {
  // A null control means a form-level change, and only the title follows the model.
  if (!control) {
    setWindowTitle(qs(form_.title()));
    return;
  }
  auto refresher = refreshers_.find(control);
  if (refresher == refreshers_.end()) return;
  // Style is applied again on every refresh, so geometry, colours, visibility and enabled state
  // follow the model.
  if (QWidget* widget = widgets_[control->name()]) apply_style(widget, *control);
  if (control->kind() != ControlKind::Grid) return quietly(refresher->second);
  // A screen fills a grid row by row: the table is redrawn once, when the event loop turns.
  if (grid_refresh_queued_) return;
  grid_refresh_queued_ = true;
  // The zero-delay shot runs when the event loop turns and refreshes every grid, so 50 row updates
  // in one pass cause one rebuild.
  QTimer::singleShot(0, this, [this] {
    grid_refresh_queued_ = false;
    for (const auto& control : form_.controls())
      if (control->kind() == ControlKind::Grid) quietly(refreshers_[control.get()]);
  });
}

void FormDialog::sync_focus() {
  // Walks up from the focused widget to the first one registered for a control, so focus inside a
  // radio button or a combo's editor maps to that control.
  for (QWidget* widget = focusWidget(); widget && widget != this; widget = widget->parentWidget()) {
    const std::string name = us(widget->objectName());
    if (widgets_.count(name)) {
      if (form_.focused() != name) form_.focus(name);
      return;
    }
  }
}

void FormDialog::keyPressEvent(QKeyEvent* event) {
  const Key key = key_from_event(event->key(), event->modifiers(), event->text());
  // The model learns which control has focus before it handles the key.
  sync_focus();
  // A key the form handles goes no further.
  if (key && form_.press_key(key)) return;
  // Esc and Enter mean only what the window says they mean.
  if (key == Key::Esc || key == Key::Enter) return;
  QDialog::keyPressEvent(event);
}

void FormDialog::closeEvent(QCloseEvent* event) {
  // A close from the title bar tells the form, unless finish already ran.
  if (!finished_) form_.close();
  event->accept();
}

void FormDialog::finish() {
  if (finished_) return;
  finished_ = true;
  for (QTimer* timer : timers_) timer->stop();
  // done ends a modal exec(); a modeless dialog is only hidden, and the next show() drops it.
  if (isModal())
    done(0);
  else
    hide();
}

class QtWindows final : public WindowBackend {
 public:
  explicit QtWindows(std::filesystem::path snapshots) : snapshots_(std::move(snapshots)) {}

  // Runs a form as a modal dialog: the view stays attached to the form while this call lasts, the
  // dialog is shown and snapshotted before opened runs, and timers start only after opened.
  void run_modal(Form& form) override {
    FormDialog dialog(form, QApplication::activeWindow());
    dialog.setModal(true);
    const ModalAttachment attached(form, dialog.view());
    dialog.show();
    snapshot(form, dialog);
    form.opened();
    // When opened already asked to close, the dialog never enters exec and is destroyed on return.
    if (form.close_requested()) return;
    dialog.start_timers();
    dialog.exec();
  }

  void show(Form& form) override {
    // Hidden dialogs have finished, so they are dropped before a new one is added.
    std::erase_if(shown_, [](const auto& dialog) { return dialog->isHidden(); });
    auto dialog = std::make_unique<FormDialog>(form, QApplication::activeWindow());
    // Both live behind unique_ptr, so the view's reference to the dialog stays valid as the
    // vectors grow.
    shown_views_.push_back(std::make_unique<ShownView>(form, *dialog));
    form.attach(shown_views_.back().get());
    dialog->show();
    snapshot(form, *dialog);
    form.opened();
    dialog->start_timers();
    // Lets it paint now: the caller goes on working without returning to the event loop.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    shown_.push_back(std::move(dialog));
  }

  // Closing the form reaches its view's close, which finishes the dialog.
  void hide(Form& form) override { form.close(); }

  Size desktop() const override {
    QScreen* screen = QGuiApplication::primaryScreen();
    // Falls back to a fixed size when Qt reports no screen.
    if (!screen) return {1366, 768};
    // The available area leaves out space the desktop reserves, such as taskbars.
    const QRect area = screen->availableGeometry();
    return {area.width(), area.height()};
  }

 private:
  // A shown window ends when the form closes; the dialog goes with the next show().
  class ShownView final : public FormView {
   public:
    ShownView(Form& form, FormDialog& dialog) : form_(form), dialog_(dialog) {}
    void update(const Control* control) override { dialog_.refresh(control); }
    void close() override {
      // The dialog is hidden first, then the form is detached, and only then told it has closed.
      dialog_.finish();
      form_.attach(nullptr);
      form_.closed();
    }

   private:
    Form& form_;
    FormDialog& dialog_;
  };

  void snapshot(const Form& form, QDialog& dialog) {
    // An empty path turns snapshots off.
    if (snapshots_.empty()) return;
    // Lets the new dialog paint before it is grabbed.
    QCoreApplication::processEvents();
    std::filesystem::create_directories(snapshots_);
    // One file per form name, written over on each opening.
    dialog.grab().save(QString::fromStdString((snapshots_ / (form.name() + ".png")).string()),
                       "PNG");
  }

  std::filesystem::path snapshots_;
  std::vector<std::unique_ptr<FormDialog>> shown_;
  std::vector<std::unique_ptr<ShownView>> shown_views_;
};

}  // namespace

}  // namespace ventas::kit::qt

namespace ventas::kit {

std::unique_ptr<WindowBackend> make_qt_windows(std::filesystem::path snapshots) {
  return std::make_unique<qt::QtWindows>(std::move(snapshots));
}

}  // namespace ventas::kit
