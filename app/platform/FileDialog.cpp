// FileDialog.cpp - the desktop's file dialog for opening a pattern file or choosing one to save to.
#include "PlatformInternal.h"
#include "Resources.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>

namespace {

constexpr int OpenTemplate = 32512;
constexpr int SaveTemplate = 32513;

const QString PatternFilter = QStringLiteral(
    "Pattern files (*.lif *.LIF *.life *.LIFE *.rle *.RLE *.cells *.CELLS *.txt *.TXT)");
const QString AllFilter = QStringLiteral("All files (*)");

/// How a file dialog starts: its caption, filters, folder and the name it offers.
struct TFileDialogPlan {
    QString Caption;
    QStringList Filters;
    QString Directory;
    QString StartName;
    bool Save = false;
};

/// A filter such as "*.LIF" matched without regard to case: "*.LIF (*.LIF *.lif)".
QString CaseFreeFilter(const QString& pattern)
{
    QStringList variants{pattern};
    for (const QString& variant : {pattern.toLower(), pattern.toUpper()})
        if (!variants.contains(variant))
            variants.push_back(variant);
    return QStringLiteral("%1 (%2)").arg(pattern, variants.join(u' '));
}

TFileDialogPlan Plan(int resourceId, const std::string& path)
{
    TFileDialogPlan plan;
    plan.Save = resourceId == SaveTemplate;
    const TDialogDef* definition = FindDialog(std::to_string(resourceId));
    plan.Caption = definition ? Layer::ToQString(definition->Caption)
                              : QString(plan.Save ? "File Save As" : "File Open");
    const QFileInfo entry(QFile::decodeName(path.c_str()));
    plan.Directory = entry.path() == "." ? QDir::currentPath() : entry.absolutePath();
    const QString name = entry.fileName();
    const bool isFilter = name.contains(u'*') || name.contains(u'?');
    QString pattern = isFilter ? name : QStringLiteral("*.LIF");
    if (!isFilter)
        plan.StartName = name;
    if (pattern != "*" && pattern != "*.*")
        plan.Filters.push_back(CaseFreeFilter(pattern));
    plan.Filters.push_back(PatternFilter);
    plan.Filters.push_back(AllFilter);
    return plan;
}

int ShowFileDialog(const TFileDialogPlan& plan, QWidget* parent, std::string& path)
{
    QFileDialog dialog(parent, plan.Caption, plan.Directory);
    dialog.setNameFilters(plan.Filters);
    dialog.selectNameFilter(plan.Filters.front());
    // The program asks "Overwrite it?" itself.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    dialog.setAcceptMode(plan.Save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(plan.Save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    if (!plan.StartName.isEmpty())
        dialog.selectFile(plan.StartName);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return IDCANCEL;
    path = QFile::encodeName(dialog.selectedFiles().front()).toStdString();
    return IDOK;
}

/// Test mode: the queued answer, a path for OK or nothing for Cancel; Cancel when none is queued.
int AnswerFileDialog(std::string& path)
{
    auto& answers = Layer::Testing().FileAnswers;
    std::optional<std::string> answer;
    if (!answers.empty()) {
        answer = answers.front();
        answers.pop_front();
    }
    QCoreApplication::processEvents();   // as the dialog's own loop would
    if (!answer)
        return IDCANCEL;
    path = *answer;
    return IDOK;
}

} // namespace

TFileDialog::TFileDialog(TWindow* parent, int resourceId, std::string& path)
    : TDialog(parent, std::to_string(resourceId).c_str()), ResourceId(resourceId), Path(path)
{
}

int TFileDialog::Execute()
{
    if (ResourceId != OpenTemplate && ResourceId != SaveTemplate)
        return -1;
    const TFileDialogPlan plan = Plan(ResourceId, Path);
    if (!Layer::Testing().Enabled)
        return ShowFileDialog(plan, Layer::ParentWidget(Parent), Path);
    PlatformTesting::TShownDialog shown;
    shown.ResourceName = ResourceName;
    shown.StartPath = Path;
    shown.Caption = plan.Caption.toStdString();
    for (const QString& filter : plan.Filters)
        shown.Filters.push_back(filter.toStdString());
    shown.Result = AnswerFileDialog(Path);
    Layer::Testing().Dialogs.push_back(shown);
    return shown.Result;
}
