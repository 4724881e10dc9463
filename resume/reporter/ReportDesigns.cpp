// The layouts of the data reports, in twips.
#include "resume/reporter/ReportPreview.h"

#include <map>

namespace resume {

namespace {

using K = ReportControl::Kind;

// Builds bold fixed text. Positions and sizes are in twips, measured from the top left corner of
// the section the control is put in, not from the page.
ReportControl Heading(const char* text, int left, int top, int width, int height = 285) {
    ReportControl c{K::Label, text, left, top, width, height};
    c.bold = true;
    return c;
}

// For a field, the text slot holds a column name, which the renderer looks up in the rows without
// regard to case. A field that does not grow keeps its height, and text that does not fit is cut
// off; one that grows wraps and lengthens its section.
ReportControl Field(const char* column, int left, int top, int width, int height = 285, bool grows = false) {
    ReportControl c{K::Field, column, left, top, width, height};
    c.grows = grows;
    return c;
}

// Takes its control by value and returns the changed copy, so that it can be wrapped around Field
// inside an initializer list.
ReportControl Points(ReportControl c, double points) {
    c.points = points;
    return c;
}

ReportControl Bold(ReportControl c) {
    c.bold = true;
    return c;
}

// The text "%i" is a placeholder that the renderer replaces with the title given for the print
// run. The title grows by default, so a long one wraps and pushes down what starts below it.
ReportControl Title(int left, int top, int width, int height, double points = 18, bool grows = true) {
    ReportControl c{K::Label, "%i", left, top, width, height};
    c.points = points;
    c.grows = grows;
    c.align = Qt::AlignHCenter;
    return c;
}

// Filled by position, so the order of these members matters. A short list leaves the rest at their
// defaults: {810, 585, 312, 333} gives no group footer, no page footer and a report footer of 360.
struct Heights {
    int reportHeader, pageHeader, groupHeader, detail, groupFooter = 0, pageFooter = 0, reportFooter = 360;
};

// Assembles a design from its heights and control lists. An empty group header list also means
// that the rows are printed without grouping, whatever height is given for the group header.
ReportDesign Design(const char* name, const char* caption, int width, ReportControl title, Heights h,
                    std::vector<ReportControl> pageHeader, std::vector<ReportControl> groupHeader,
                    std::vector<ReportControl> detail, std::vector<ReportControl> reportHeaderMore = {}) {
    ReportDesign d;
    d.name = name;
    d.caption = caption;
    d.width = width;
    // Has to be read before groupHeader is moved from further down; after the move the list can no
    // longer be relied on to tell.
    d.grouped = !groupHeader.empty();
    d.reportHeader = {h.reportHeader, {title}};
    for (auto& c : reportHeaderMore)
        d.reportHeader.controls.push_back(c);
    d.pageHeader = {h.pageHeader, std::move(pageHeader)};
    d.groupHeader = {h.groupHeader, std::move(groupHeader)};
    d.detail = {h.detail, std::move(detail)};
    d.groupFooter = {h.groupFooter, {}};
    d.pageFooter = {h.pageFooter, {}};
    d.reportFooter = {h.reportFooter, {}};
    return d;
}

std::vector<ReportDesign> MakeDesigns() {
    std::vector<ReportDesign> designs;
    // At 11415 twips this is wider than the 10800 left between half-inch margins on paper 8.5
    // inches wide, so there the renderer draws it at 10800 / 11415, about 0.95 of its size.
    // AwardName is the one column here that can lengthen a row.
    designs.push_back(Design(
        "RptAwards", "Print Preview -- Awards", 11415, Title(576, 144, 10215, 585), {810, 585, 312, 333},
        {Heading("Candidate", 144, 288, 2304), Heading("Year", 2592, 288, 720), Heading("Award Name", 3600, 288, 1440),
         Heading("Organization", 6048, 288, 2160), Heading("Reason", 8496, 288, 2160)},
        {Field("FullName", 144, 0, 2304)},
        {Field("AwdYear", 2592, 0, 720), Field("AwardName", 3600, 0, 2160, 285, true),
         Field("AwardingOrganization", 6048, 0, 2310), Field("AwdReason", 8496, 0, 2742)}));
    designs.push_back(Design(
        "RptComputerSkills", "Print Preview -- Computer Skills", 10755, Title(432, 432, 9795, 570),
        {1035, 351, 288, 285},
        {Heading("Candidate", 432, 0, 2160), Heading("Company", 3456, 0, 1155), Heading("Product", 5184, 0, 1872),
         Heading("Versions", 7344, 0, 1296), Heading("Years Exp.", 8928, 0, 1296)},
        {Points(Field("FullName", 432, 0, 3024), 11.25)},
        {Field("Company", 3456, 0, 1575), Field("Product", 5184, 0, 2010), Field("Versions", 7344, 0, 1440),
         Field("YearsExp", 9216, 0, 864)}));
    designs.push_back(Design(
        "RptEducation", "Print Preview -- Education", 10740, Title(432, 432, 10215, 585), {1020, 495, 300, 285},
        {Heading("Candidate", 432, 144, 2160), Heading("Type", 2880, 144, 1290), Heading("Name", 5472, 144, 1440),
         Heading("Year", 7920, 144, 870), Heading("Credential", 8928, 144, 1725)},
        {Field("FullName", 432, 0, 2448)},
        {Field("Ed_Inst_Type", 2880, 0, 2310), Field("Ed_Inst_Name", 5472, 0, 2310), Field("Ed_Inst_Year", 7920, 0, 855),
         Field("Ed_Inst_Credential", 8928, 0, 1740)}));
    {
        // The fifth height is a group footer of 15 twips without controls. It still takes up its
        // height, which leaves a thin gap after each candidate's group.
        ReportDesign d = Design(
            "RptForeignLanguages", "Print Preview -- Foreign Languages", 10665, Title(432, 432, 10233, 582),
            {1014, 435, 291, 285, 15},
            {Heading("Candidate", 432, 144, 2160), Heading("Language Name", 3024, 144, 1728),
             Heading("Oral Ability (%)", 5040, 144, 2160), Heading("Written Ability (%)", 7344, 144, 2595)},
            {Field("FullName", 432, 0, 2160)},
            {Field("LanguageName", 3024, 0, 1725), Field("PercentFluent", 5040, 0, 1860),
             Field("PercentLiterate", 7344, 0, 2160)});
        designs.push_back(d);
    }
    designs.push_back(Design(
        "RptProfessionalMemberships", "Print Preview -- Professional Memberships", 10665,
        Title(288, 432, 10377, 582), {1014, 441, 291, 285},
        {Heading("Candidate", 288, 144, 2445), Heading("From", 3168, 144, 870), Heading("To", 4464, 144, 870),
         Heading("Organization", 5904, 144, 2160)},
        {Field("FullName", 288, 0, 3600)},
        {Field("FromYear", 3168, 0, 1155), Field("ToYear", 4464, 0, 1155),
         Field("MemOrganization", 5904, 0, 4320, 285, true)}));
    designs.push_back(Design(
        "RptPublications", "Print Preview -- Publications", 10785, Title(720, 432, 9945, 582), {1014, 435, 291, 285},
        {Heading("Candidate", 432, 144, 2445), Heading("Year", 3744, 144, 1005), Heading("Type", 5040, 144, 1440),
         Heading("Description", 6912, 144, 2739)},
        {Field("FullName", 432, 0, 3168)},
        {Field("PubYear", 3744, 0, 1005), Field("PubType", 5040, 0, 1575),
         Field("Description", 6912, 0, 3744, 285, true)}));
    // FullName stands 144 twips down in a group header of 522, so each name has space above it and
    // 93 twips below it before the first reference.
    designs.push_back(Design(
        "RptReferences", "DataReport1", 10809, Title(288, 144, 10215, 585), {810, 573, 522, 315},
        {Heading("Name", 288, 144, 1005), Heading("Type", 2880, 144, 2160), Heading("Known Since", 5184, 144, 1440),
         Heading("Contact Information", 6912, 144, 2745)},
        {Bold(Field("FullName", 288, 144, 2592))},
        {Points(Field("RefName", 288, 0, 2592), 11.25), Points(Field("RefType", 3024, 0, 2016), 11.25),
         Points(Field("RefKnownSince", 5184, 0, 1440), 11.25),
         Points(Field("RefContact", 6912, 0, 3450, 285, true), 11.25)}));
    {
        // Responsibilities lies on a second row, under the other columns. It ends at 432 + 285 =
        // 717 in a section of 720, and those 3 twips are kept when it grows: at a height of 900
        // the section becomes 432 + 900 + 3 = 1335.
        ReportDesign d = Design(
            "RptWorkHistory", "Print Preview -- Work Histories", 14160, Title(3024, 288, 9945, 576),
            {864, 456, 285, 720},
            {Heading("Candidate", 288, 144, 2445), Heading("Beginning", 3600, 144, 1140), Heading("Ending", 4752, 144, 1005),
             Heading("Title", 5904, 144, 2160), Heading("Organization", 8208, 144, 1440),
             Heading("Hire Type", 10800, 144, 1440)},
            {Field("FullName", 288, 0, 3168)},
            {Field("Beginning", 3600, 0, 1005), Field("Ending", 4752, 0, 1005), Field("Title", 5904, 0, 2160),
             Field("Organization", 8208, 0, 2448), Field("HireType", 10800, 0, 3312),
             Field("Responsibilities", 3600, 432, 10515, 285, true)});
        // 14160 twips are about 9.8 inches, which fits between the margins of paper 11 inches wide
        // when it is turned on its side. ReportPreview::Prepare passes this flag to the printer.
        d.landscape = true;
        designs.push_back(d);
    }
    // The last list goes into the report header, so these two headings are printed once, while
    // "Candidate" in the page header is repeated on every page. The title ends at 144 + 570 = 714,
    // above their top of 864, so a title that grows moves them down by the same amount.
    designs.push_back(Design(
        "RptClearances", "Print Preview -- Security Clearances", 10371, Title(288, 144, 9795, 570),
        {1230, 345, 300, 288}, {Heading("Candidate", 432, 0, 1155)}, {Field("FullName", 432, 0, 2730)},
        {Field("ClearanceLevel", 2880, 0, 2160), Field("ClearanceYear", 5760, 0, 1725)},
        {Heading("Clearance Level", 2880, 864, 2160), Heading("Year Granted", 5760, 864, 1725)}));
    // The empty list after the headings is the group header: the rows are printed one after
    // another in the order they were read.
    designs.push_back(Design("RptHomeState", "Print Preview -- Home State", 10665, Title(288, 432, 10377, 582),
                             {1014, 501, 0, 285},
                             {Heading("Candidate", 288, 144, 2160), Heading("Home State", 4176, 144, 1440)}, {},
                             {Field("FullName", 288, 0, 3465), Field("HomeState", 4176, 0, 1440)}));
    // The sixth height is a page footer of 177 twips with nothing in it. It keeps the rows that
    // far from the bottom of the printed area.
    designs.push_back(Design(
        "RptHomeCityAndState", "Print Preview -- Cities and States", 11445, Title(576, 288, 10245, 585),
        {990, 573, 0, 495, 0, 177},
        {Heading("Candidate", 432, 144, 3180), Heading("Home City", 4464, 144, 2160),
         Heading("Home State", 7056, 144, 2160)},
        {}, {Field("FullName", 432, 144, 3885), Field("HomeCity", 4464, 144, 2160), Field("HomeState", 7056, 144, 1440)}));
    // With no page header, the label "Candidate:" sits in the detail section and is repeated for
    // each row, above a summary that grows to its full length.
    designs.push_back(Design("RptExecutiveSummary", "Print Preview -- Executive Summary", 10665,
                             Title(576, 432, 9945, 582), {1020, 0, 0, 861, 0, 0, 330}, {}, {},
                             {Heading("Candidate:", 576, 0, 1155), Field("FullName", 1872, 0, 5190),
                              Field("Summary", 576, 432, 9360, 285, true)}));
    {
        ReportDesign d;
        d.name = "RptList";
        d.caption = "Print Preview Screen";
        d.width = 10521;
        d.reportHeader = {900, {Title(576, 0, 9945, 870, 15.75)}};
        // A line control has no text and no height. It is drawn at its top, here 576, below the
        // headings, which end at 144 + 285 = 429.
        ReportControl line{K::Line, "", 1296, 576, 8355, 0};
        d.pageHeader = {675,
                        {Heading("Candidate's Name", 1296, 144, 2310), Heading("Email", 3888, 144, 3465),
                         Heading("Phone Number", 7920, 144, 1725), line}};
        d.detail = {315, {Field("FullName", 1296, 0, 2310), Field("HomeEmail", 3888, 0, 3465),
                          Field("BestPhone", 7920, 0, 1725)}};
        // "%p" becomes the number of the page being drawn. The 600 twips of the footer are held
        // back from the rows on every page.
        d.pageFooter = {600, {ReportControl{K::Label, "Page %p", 8640, 144, 1008, 288}}};
        d.reportFooter = {360, {}};
        designs.push_back(d);
    }
    {
        ReportDesign d;
        d.name = "RptResume";
        d.caption = "Print Preview Screen";
        d.width = 11580;
        d.reportHeader = {480, {Title(432, 0, 10800, 435, 18, false)}};
        // The whole resume is one detail section per row: this centred header first, then a
        // heading and a text for each part. Its growth pushes all of them down.
        ReportControl header = Field("HeaderInfo", 432, 0, 10800, 285, true);
        header.align = Qt::AlignHCenter;
        d.detail.controls.push_back(header);
        const char* sections[] = {"ExecSum",   "Education",       "WorkHistory",  "ComputerSkills",
                                  "Languages", "ProfMemberships", "Publications", "Awards",
                                  "References", "Clearances"};
        // Each part takes 1008 twips: the heading at its top, the text 432 below. Education
        // therefore starts at 576 + 1008 = 1584, with its text at 2016.
        int top = 576;
        for (const char* s : sections) {
            // The headings are data too: the row needs a column such as "lbl_Education" beside
            // "Education". If that column is missing or blank, the heading is treated as empty and
            // gives up its room.
            ReportControl heading{K::Field, std::string("lbl_") + s, 432, top, 10800, 420};
            heading.bold = heading.italic = heading.underline = heading.grows = true;
            heading.align = Qt::AlignHCenter;
            ReportControl text = Field(s, 432, top + 432, std::string(s) == "ExecSum" ? 11088 : 11085, 285, true);
            // A section the resume has nothing for is left out, its heading too.
            heading.shrinks = text.shrinks = true;
            d.detail.controls.push_back(heading);
            d.detail.controls.push_back(text);
            top += 1008;
        }
        // Must reach past the last text, which starts at 576 + 9 * 1008 + 432 = 10080 and ends at
        // 10365. Adding a part to the list means raising this by 1008.
        d.detail.height = 10470;
        designs.push_back(d);
    }
    return designs;
}

} // namespace

// The designs are built on the first call and kept until the program ends, so the returned pointer
// stays valid. The name must match exactly, including case; an unknown name gives nullptr.
const ReportDesign* FindDesign(const std::string& name) {
    static const std::vector<ReportDesign> designs = MakeDesigns();
    for (const ReportDesign& d : designs)
        if (d.name == name)
            return &d;
    return nullptr;
}

} // namespace resume
