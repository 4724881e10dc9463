// The seed help: every key that a help button, F1 or the Help menu asks for opens a page that the
// program folder holds, and the pages' links lead to pages that are there.
#include "designer/support/Help.h"
#include "designer/support/ShellLists.h"

#include "common/text/WorkingFolder.h"
#include "common/page/Engine.h"
#include "common/page/Kinds.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <set>

namespace {

struct Items : designer::ItemList {
    std::vector<std::string> items;
    void Clear() override { items.clear(); }
    void AddItem(const std::string& item) override { items.push_back(item); }
};

class HelpTopics : public ::testing::Test {
protected:
    void SetUp() override {
        // The pages are read where they ship; settings come from a copy of the seed config.ini.
        const QString data = QStringLiteral(VELMORA_DESIGNER_DATA);
        for (const char* f : {"Commands.xml", "config.ini"})
            ASSERT_TRUE(QFile::copy(data + "/" + f, folder.file(f)));
        common::SetWorkingFolder(folder.str() + "/");
        common::SetProgramFolder(std::string(VELMORA_DESIGNER_DATA) + "/");
        designer::SetHelpOpener([this](const QString& path) { opened.push_back(path); });
    }
    void TearDown() override { designer::SetHelpOpener(nullptr); }

    // The page that a key opens; empty when its page is missing.
    QString Opens(const std::string& key) {
        opened.clear();
        designer::ShowHelpTopic(key);
        if (opened.size() != 1)
            return {};
        const QFileInfo page(opened[0]);
        return page.isFile() && page.fileName().startsWith(QLatin1String("plotwright_")) ? page.fileName() : QString();
    }

    testsupport::TempFolder folder;
    std::vector<QString> opened;
};

TEST_F(HelpTopics, EveryKeyTheDesignerAsksForOpensAPageThatIsThere) {
    std::vector<std::pair<std::string, std::string>> keys; // key, where it is asked for
    for (const char* k : {"Menu Commands", "Basic Data Tab", "Return Tab", "Processing Tab", "Security Tab",
                          "Display Tab"})
        keys.emplace_back(k, "menu or Document Properties");
    for (const char* form : {"frmTextWiz", "frmComboWiz", "frmCheckWiz", "frmWizardOptions", "frmAudioSignWiz",
                             "frmGridWiz", "frmFieldList", "frmFieldsOnPage", "frmSec508Refs", "frmControlGroups",
                             "frmDirectory", "frmImageEditor", "frmImage", "frmTwain"})
        keys.emplace_back(form, "Help button");
    // F1 on the canvas: the page itself, each kind of element, and a picture holding a signature graphic.
    keys.emplace_back("Form", "F1 on the page");
    keys.emplace_back("Graphic Signature Control", "F1 on a signature picture");
    for (common::page::Kind kind : common::page::AllKinds())
        keys.emplace_back(std::string(common::page::Facts(kind).block) + " Control", "F1 on an element");
    // F1 on a name cell of the Properties window, for every property of every kind.
    std::set<std::string> properties;
    for (common::page::Kind kind : common::page::AllKinds()) {
        const std::string list = common::page::PropertyList(kind);
        for (std::size_t start = 0; start < list.size();) {
            const std::size_t bar = std::min(list.find('|', start), list.size());
            properties.insert(list.substr(start, bar - start));
            start = bar + 1;
        }
    }
    for (const std::string& p : properties)
        keys.emplace_back(p + " Property", "F1 in the Properties window");
    // The push-button wizard's Help button, for each command word it offers.
    Items words;
    designer::FillCommandList(words);
    ASSERT_GT(words.items.size(), 50u);
    for (const std::string& w : words.items)
        keys.emplace_back(w, "the button wizard's Help");

    for (const auto& [key, where] : keys)
        EXPECT_FALSE(Opens(key).isEmpty()) << "\"" << key << "\" (" << where << ") opens no page: "
                                           << (opened.empty() ? std::string("nothing") : opened[0].toStdString());
    // Properties share one page; elements and commands have their own.
    EXPECT_EQ(Opens("FieldName Property"), Opens("TableName Property"));
    EXPECT_NE(Opens("TextBox Control"), Opens("CheckBox Control"));
    EXPECT_EQ(Opens("Calculate"), QStringLiteral("plotwright_command_calculate.html"));
}

TEST_F(HelpTopics, EverySeedTopicHasItsPageAndEveryLinkLeadsToOne) {
    const QString data = QStringLiteral(VELMORA_DESIGNER_DATA);
    const std::string config = folder.str() + "/config.ini";
    QFile ini(QString::fromStdString(config));
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    bool inSection = false;
    int topics = 0;
    for (QByteArray line : ini.readAll().split('\n')) {
        line = line.trimmed();
        if (line.startsWith('[')) {
            inSection = line == "[HELP_CONTEXT]";
            continue;
        }
        const int eq = line.indexOf('=');
        if (!inSection || eq < 0)
            continue;
        ++topics;
        const QString topic = QString::fromLatin1(line.mid(eq + 1));
        EXPECT_TRUE(QFileInfo::exists(data + "/plotwright_" + topic + ".html")) << line.toStdString();
    }
    EXPECT_GT(topics, 100);

    const QRegularExpression link(QStringLiteral("href=\"([^\"#]+)"));
    const QStringList pages = QDir(data).entryList({QStringLiteral("plotwright_*.html")}, QDir::Files);
    ASSERT_GT(pages.size(), 50);
    for (const QString& name : pages) {
        QFile page(data + "/" + name);
        ASSERT_TRUE(page.open(QIODevice::ReadOnly));
        const QString text = QString::fromLatin1(page.readAll());
        EXPECT_TRUE(text.contains(QStringLiteral("<title>"))) << name.toStdString();
        for (auto m = link.globalMatch(text); m.hasNext();) {
            const QString target = m.next().captured(1);
            if (target.startsWith(QLatin1String("http")))
                continue;
            EXPECT_TRUE(QFileInfo::exists(data + "/" + target)) << name.toStdString() << " links to " << target.toStdString();
        }
    }
}

} // namespace
