// Building a page from page text: the page header, then every element block of each kind, read by
// number from 1 until the first missing one.
#include "reader/document/ActiveDocument.h"
#include "reader/document/ActivePage.h"
#include "reader/elements/Session.h"

#include "common/richtext/EmfPicture.h"
#include "common/crypto/PageCompression.h"
#include "common/text/TagText.h"
#include "common/text/Text.h"
#include "common/page/Engine.h"
#include "common/page/Header.h"

#include <QAccessible>
#include <QApplication>

namespace reader {

using namespace common::page;

void ActivePage::Retrieve(int page, const std::string& text) {
    Log("acPage_retrieve begins");
    const float f = document_.Context().session().SizeFactor;
    auto step = [this](const std::function<void()>& body) {
        try {
            body();
        } catch (const std::exception& e) {
            Log(std::string("acPage_retrieve error trap number 5: ") + e.what());
        }
    };
    if (text.empty()) {
        // The page's text as the store holds it, as it was inflated ahead while the program started, or
        // as it reads uncompressed; a page the store cannot give is read from what the page holds.
        std::shared_ptr<const std::string> whole;
        step([&] {
            const StoredPage& stored = document_.Pages().Item(page);
            if ((whole = stored.SharedPlainText()) || (whole = document_.TakeReadAheadText(stored)))
                return;
            try {
                whole = std::make_shared<const std::string>(
                    common::DecompressPage(stored.CompressedText(), stored.DecompressedSize));
            } catch (...) {
                // what the page holds is read as it stands
                whole = std::make_shared<const std::string>(stored.CompressedText());
                throw;
            }
        });
        if (!whole)
            whole = std::make_shared<const std::string>(controlData_);
        surface_.HidePage();
        TakeHeader(*whole);
        // A page shows only its own metafile; the one an earlier page showed goes.
        surface_.SetPicture(QImage());
        const std::string& backImage = header_.BackImage;
        if (!backImage.empty()) {
            // The background is shown from memory; it is kept byte for byte for the next save. Damaged
            // metafile bytes or an unreadable bitmap show no background.
            const std::string head = backImage.substr(0, 50);
            if (head.find("EMF") != std::string::npos) {
                const QImage picture = common::LoadPicture(backImage);
                if (!picture.isNull())
                    surface_.SetPicture(picture); // shown with the page, once its controls are placed
            } else if (backImage.rfind("BM", 0) == 0) {
                const QImage picture = common::LoadPicture(backImage);
                if (!picture.isNull()) {
                    surface_.img->setScaledContents(true);
                    surface_.img->setGeometry(0, 0, static_cast<int>(Width() * f), static_cast<int>(Height() * f));
                    surface_.img->setPixmap(QPixmap::fromImage(picture));
                    surface_.img->show();
                    surface_.img->lower();
                }
            }
        }
        PageNumber = page;
        Log("acPage_retrieve 5%");
        if (f != 1.0f)
            surface_.resize(static_cast<int>(Width() * f), static_cast<int>(Height() * f));
        // The page keeps only its controls' text.
        controlData_ = common::GetValueView("CONTROLS", *whole);
        controlText_ = std::move(whole);
        // What lies out of view of the page's window is set up once the page in view is painted;
        // assistive technology follows every control as it is built, and is given them all with the page.
        const bool inView = !surface_.isWindow() && !QAccessible::isActive();
        {
            const struct Building {
                LaterControls& later;
                Building(LaterControls& l, const QRect& view) : later(l) { later.BeginBuild(view); }
                ~Building() { later.EndBuild(); }
            } building{surface_.later, inView ? LaterControls::ViewOf(surface_) : QRect()};
            BuildElements();
        }
        surface_.ShowPage();
    } else {
        controlText_ = std::make_shared<const std::string>(text);
        controlData_ = *controlText_;
        BuildElements();
    }
    Log("acPage_retrieve ends");
}

void ActivePage::TakeHeader(std::string_view text) {
    // A value the reader refuses keeps what the page held; the surface then takes the size and colour.
    for (const Problem& problem : ReadPageHeader(header_, text, Program::Reader))
        Log("acPage_retrieve error trap number 5: " + problem.Text());
    SetWidth(static_cast<long>(header_.Width));
    SetHeight(static_cast<long>(header_.Height));
    SetBackColor(static_cast<long>(header_.BackColor));
}

void ActivePage::BuildElements() {
    Log("acPage_retrieve 10%");
    const std::string trap = "acPage_retrieve error trap number 13: ";
    // Held here: the event loop served below may build another page meanwhile.
    const std::shared_ptr<const PageReading> page = document_.Readings().Of(controlData_);
    // Every control goes above those before it; the surface is given that order once, at the end.
    const Stacking::Gathering stacking(surface_.stacking);
    struct Building {
        DocumentShell& shell;
        explicit Building(DocumentShell& s) : shell(s) { shell.buildingPage(true); }
        ~Building() { shell.buildingPage(false); }
    } building{document_.Shell()};
    int textBoxes = 0;
    for (std::size_t k = 0; k < BuildOrder().size(); ++k) {
        const Kind kind = BuildOrder()[k];
        const KindFacts& facts = Facts(kind);
        for (const EntryReading& entry : page->entries[k]) {
            // A refused entry is left out and logged; the page goes on with the next.
            const ReadOutcome& read = entry.read;
            if (kind == Kind::FreeLine) {
                AddFreeLine(std::get<FreeLineValues>(read.values), read.problem);
                continue;
            }
            if (read.problem)
                Log(trap + read.problem->Text());
            else
                try {
                    controls_.Add(entry.number, read.values);
                } catch (const std::exception& e) {
                    Log(trap + e.what());
                }
            // The tab list gets a line for every field and push button, built or not.
            if (facts.inTabList) {
                if (entry.tabFault)
                    Log(trap + *entry.tabFault);
                else
                    try {
                        const int index =
                            surface_.WithArray(kind, [](const auto& array) { return array.UBound(); });
                        tabList_.append(entry.tab).append("|").append(facts.array).append("|");
                        tabList_.append(std::to_string(index)).append("\r\n");
                    } catch (const std::exception& e) {
                        Log(trap + e.what());
                    }
            }
            // The event loop is served while text boxes are built: after the first and every 16th. A key
            // or a click waits until the page is in: a command it starts (a print, another page) would
            // otherwise take down this page while it is being built.
            if (kind == Kind::TextBox && textBoxes++ % 16 == 0)
                QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        }
        if (facts.built)
            Log("acPage_retrieve " + std::to_string(facts.built) + "%");
    }
    surface_.update();
}

// A free line is made when its header reads; its segments up to the first that cannot be read are
// loaded at its places, and that segment's fault is logged.
void ActivePage::AddFreeLine(const FreeLineValues& v, const std::optional<Problem>& problem) {
    const std::string trap = "acPage_retrieve error trap number 13: ";
    const bool inSegments = problem && problem->property.rfind("Segment_", 0) == 0;
    if (problem && !inSegments) {
        Log(trap + problem->Text());
        return;
    }
    int at = 0, last = 0;
    try {
        const int first = static_cast<int>(v.FirstSegment);
        last = static_cast<int>(v.LastSegment);
        at = SegmentPlaces(first, last);
        if (last >= first)
            last = at + static_cast<int>(v.Segments.size()) - 1;
    } catch (const std::exception& e) {
        Log(trap + e.what());
        return;
    }
    LoadFreeLineSegments(at, v.Segments);
    controls_.FreeLines().Add(at, last, static_cast<int>(v.LayerLevel), v.BlockName,
                              static_cast<double>(v.BlockNum));
    if (inSegments)
        Log(trap + problem->Text());
}

// Segment numbers are the places of the lines in fln, one numbering for the page. The numbers the
// page text gives are kept where those places are free (the designer numbers from where it likes);
// a run that is taken already, as by a pasted control group, or that starts below 1 moves to the
// first free places above every loaded line.
int ActivePage::SegmentPlaces(int first, int last) const {
    const auto& fln = surface_.fln;
    if (last < first)
        return first;
    bool free = first >= 1;
    for (int s = first; free && s <= last; ++s)
        free = !fln.IsLoaded(s);
    if (free)
        return first;
    const int at = fln.UBound() + 1;
    if (at + (last - first) > 32767)
        throw std::out_of_range("No room on the page for the " + std::to_string(last - first + 1) +
                                " segments of a free line");
    return at;
}

// Loads the segments read at a line's places, one after another from its first, for the line to take.
void ActivePage::LoadFreeLineSegments(int at, const std::vector<SegmentValues>& segments) {
    for (const SegmentValues& s : segments)
        surface_.fln.Load(at++)->Values() = common::page::StrokeOf(s);
}

} // namespace reader
