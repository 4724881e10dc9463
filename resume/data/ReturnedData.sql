-- The resume database: the resume tables, the reporter's tables and the saved queries as views.
-- The build makes ReturnedData.db_ from this script; start-up copies it into the data folder.
PRAGMA foreign_keys = ON;
BEGIN;

CREATE TABLE "Tallywright" (
  "ID" INTEGER PRIMARY KEY AUTOINCREMENT,
  "FullName" VARCHAR(255),
  "HomeAddress" VARCHAR(255),
  "HomeCity" VARCHAR(255),
  "HomeState" VARCHAR(255),
  "HomeZip" VARCHAR(255),
  "BestPhoneType" VARCHAR(255),
  "BestPhone" VARCHAR(255),
  "NextBestType" VARCHAR(255),
  "NextBestPhone" VARCHAR(255),
  "HomeEmail" VARCHAR(255),
  "Summary" TEXT,
  "notes" TEXT,
  "Batch" VARCHAR(50),
  "sw_Name_of_Returned_Form" VARCHAR(255),
  "sw_ID_of_Returner" VARCHAR(255),
  "sw_Date_of_Return" VARCHAR(255),
  "sw_Time_of_Return" VARCHAR(255)
);
CREATE INDEX "Tallywright_returned_form" ON "Tallywright" ("sw_Name_of_Returned_Form");
CREATE TABLE "tallywright_education" (
  "ID" INTEGER PRIMARY KEY AUTOINCREMENT,
  "Ed_Inst_Name" VARCHAR(255),
  "Ed_Inst_Year" VARCHAR(255),
  "Ed_Inst_Credential" VARCHAR(255),
  "Ed_WhatStudied" VARCHAR(255),
  "sw_Name_of_Returned_Form" VARCHAR(255),
  "sw_ID_of_Returner" VARCHAR(255),
  "sw_Date_of_Return" VARCHAR(255),
  "sw_Time_of_Return" VARCHAR(255)
);
CREATE INDEX "tallywright_education_returned_form" ON "tallywright_education" ("sw_Name_of_Returned_Form");
CREATE TABLE "tallywright_clearances" (
  "ID" INTEGER PRIMARY KEY AUTOINCREMENT,
  "Clearancelevel" VARCHAR(255),
  "ClearanceYear" VARCHAR(255),
  "sw_Name_of_Returned_Form" VARCHAR(255),
  "sw_ID_of_Returner" VARCHAR(255),
  "sw_Date_of_Return" VARCHAR(255),
  "sw_Time_of_Return" VARCHAR(255)
);
CREATE INDEX "tallywright_clearances_returned_form" ON "tallywright_clearances" ("sw_Name_of_Returned_Form");
CREATE TABLE "tallywright_workhistory" (
  "ID" INTEGER PRIMARY KEY AUTOINCREMENT,
  "Organization" VARCHAR(255),
  "Title" VARCHAR(255),
  "HireType" VARCHAR(255),
  "FromMonth" VARCHAR(255),
  "FromYear" VARCHAR(255),
  "ToMonth" VARCHAR(255),
  "ToYear" VARCHAR(255),
  "Responsibilities" TEXT,
  "sw_Name_of_Returned_Form" VARCHAR(255),
  "sw_ID_of_Returner" VARCHAR(255),
  "sw_Date_of_Return" VARCHAR(255),
  "sw_Time_of_Return" VARCHAR(255)
);
CREATE INDEX "tallywright_workhistory_returned_form" ON "tallywright_workhistory" ("sw_Name_of_Returned_Form");
CREATE TABLE "tallywright_computerskills" (
  "ID" INTEGER PRIMARY KEY AUTOINCREMENT,
  "ProductType" VARCHAR(255),
  "Company" VARCHAR(255),
  "Product" VARCHAR(255),
  "Versions" VARCHAR(255),
  "YearsExp" INTEGER,
  "sw_Name_of_Returned_Form" VARCHAR(255),
  "sw_ID_of_Returner" VARCHAR(255),
  "sw_Date_of_Return" VARCHAR(255),
  "sw_Time_of_Return" VARCHAR(255)
);
CREATE INDEX "tallywright_computerskills_returned_form" ON "tallywright_computerskills" ("sw_Name_of_Returned_Form");
CREATE TABLE "tallywright_languages" (
  "ID" INTEGER PRIMARY KEY AUTOINCREMENT,
  "LanguageName" VARCHAR(255),
  "OralAbility" INTEGER,
  "WrittenAbility" INTEGER,
  "sw_Name_of_Returned_Form" VARCHAR(255),
  "sw_ID_of_Returner" VARCHAR(255),
  "sw_Date_of_Return" VARCHAR(255),
  "sw_Time_of_Return" VARCHAR(255)
);
CREATE INDEX "tallywright_languages_returned_form" ON "tallywright_languages" ("sw_Name_of_Returned_Form");
CREATE TABLE "tallywright_profmemberships" (
  "ID" INTEGER PRIMARY KEY AUTOINCREMENT,
  "MemOrganization" VARCHAR(255),
  "Year" VARCHAR(255),
  "sw_Name_of_Returned_Form" VARCHAR(255),
  "sw_ID_of_Returner" VARCHAR(255),
  "sw_Date_of_Return" VARCHAR(255),
  "sw_Time_of_Return" VARCHAR(255)
);
CREATE INDEX "tallywright_profmemberships_returned_form" ON "tallywright_profmemberships" ("sw_Name_of_Returned_Form");
CREATE TABLE "tallywright_publications" (
  "ID" INTEGER PRIMARY KEY AUTOINCREMENT,
  "PubYear" VARCHAR(255),
  "PubType" VARCHAR(255),
  "Description" TEXT,
  "sw_Name_of_Returned_Form" VARCHAR(255),
  "sw_ID_of_Returner" VARCHAR(255),
  "sw_Date_of_Return" VARCHAR(255),
  "sw_Time_of_Return" VARCHAR(255)
);
CREATE INDEX "tallywright_publications_returned_form" ON "tallywright_publications" ("sw_Name_of_Returned_Form");
CREATE TABLE "tallywright_awards" (
  "ID" INTEGER PRIMARY KEY AUTOINCREMENT,
  "AwardName" VARCHAR(255),
  "AwardingOrganization" VARCHAR(255),
  "AwdYear" VARCHAR(255),
  "AwdReason" VARCHAR(255),
  "sw_Name_of_Returned_Form" VARCHAR(255),
  "sw_ID_of_Returner" VARCHAR(255),
  "sw_Date_of_Return" VARCHAR(255),
  "sw_Time_of_Return" VARCHAR(255)
);
CREATE INDEX "tallywright_awards_returned_form" ON "tallywright_awards" ("sw_Name_of_Returned_Form");
CREATE TABLE "tallywright_references" (
  "ID" INTEGER PRIMARY KEY AUTOINCREMENT,
  "RefName" VARCHAR(255),
  "RefType" VARCHAR(255),
  "RefContact" VARCHAR(255),
  "RefKnownSince" VARCHAR(255),
  "sw_Name_of_Returned_Form" VARCHAR(255),
  "sw_ID_of_Returner" VARCHAR(255),
  "sw_Date_of_Return" VARCHAR(255),
  "sw_Time_of_Return" VARCHAR(255)
);
CREATE INDEX "tallywright_references_returned_form" ON "tallywright_references" ("sw_Name_of_Returned_Form");

CREATE TABLE "sysLabels" ("LabelField" VARCHAR(255) PRIMARY KEY, "LabelName" VARCHAR(255));
CREATE TABLE "sysTrash" ("TableName" VARCHAR(255), "FieldName" VARCHAR(255), "FieldValue" VARCHAR(255));
CREATE TABLE "sysGraphs" ("Graph_Id" INTEGER PRIMARY KEY AUTOINCREMENT, "Graph_Name" VARCHAR(255), "Graph_SQL_Text" TEXT, "Graph_Is_Stacked" INTEGER, "Graph_Type" INTEGER, "Graph_ShowLegend" INTEGER);
CREATE TABLE "sysQueries" ("Query_ID" INTEGER PRIMARY KEY AUTOINCREMENT, "Query_Name" VARCHAR(255), "Query_SQL" TEXT);
CREATE TABLE "sysReports" ("Report_Id" INTEGER PRIMARY KEY AUTOINCREMENT, "Report_Name" VARCHAR(255), "Report_SQL" VARCHAR(255));
CREATE TABLE "sysTempList" ("ListName" VARCHAR(255));
CREATE TABLE "PrintScreen" ("HeaderInfo" TEXT, "ExecSum" TEXT, "Education" TEXT, "Clearances" TEXT, "WorkHistory" TEXT, "ComputerSkills" TEXT, "Languages" TEXT, "ProfMemberships" TEXT, "Publications" TEXT, "Awards" TEXT, "References" TEXT,
  "lbl_ExecSum" VARCHAR(255) DEFAULT 'Executive Summary', "lbl_Education" VARCHAR(255) DEFAULT 'Education',
  "lbl_WorkHistory" VARCHAR(255) DEFAULT 'Work History', "lbl_ComputerSkills" VARCHAR(255) DEFAULT 'Computer Skills',
  "lbl_Languages" VARCHAR(255) DEFAULT 'Languages', "lbl_ProfMemberships" VARCHAR(255) DEFAULT 'Professional Memberships',
  "lbl_Publications" VARCHAR(255) DEFAULT 'Publications', "lbl_Awards" VARCHAR(255) DEFAULT 'Awards',
  "lbl_References" VARCHAR(255) DEFAULT 'References', "lbl_Clearances" VARCHAR(255) DEFAULT 'Security Clearances');
CREATE TABLE "HelpFiles" ("Filename" VARCHAR(255), "ListItem" VARCHAR(255), "indent" INTEGER, "FileOrder" INTEGER);
CREATE TABLE "HireTypes" ("ID" INTEGER PRIMARY KEY, "HireType" VARCHAR(255));
CREATE TABLE "CapabilitiesConfig" ("ID" INTEGER PRIMARY KEY AUTOINCREMENT, "Title" VARCHAR(255));
CREATE TABLE "ComputerSystemTypes" ("FieldType" VARCHAR(255));
CREATE TABLE "degrees" ("Name" VARCHAR(255));

INSERT INTO "sysLabels" VALUES ('FullName', 'Name'), ('HomeAddress', 'Address'), ('HomeCity', 'City'), ('HomeState', 'State'), ('HomeZip', 'Zip code'), ('HomeEmail', 'E-mail'), ('Ed_Inst_Name', 'School'), ('Ed_Inst_Credential', 'Credential'), ('LanguageName', 'Language');
INSERT INTO "sysTrash" VALUES ('Tallywright', 'FullName', 'Your full name'), ('tallywright_education', 'Ed_Inst_Name', 'Name of school');
INSERT INTO "HireTypes" VALUES (1, 'Full time'), (2, 'Part time'), (3, 'Contract'), (4, 'Temporary');
INSERT INTO "ComputerSystemTypes" VALUES ('Operating system'), ('Database'), ('Language'), ('Application');
INSERT INTO "degrees" VALUES ('High school'), ('Associate'), ('Bachelor'), ('Master'), ('Doctorate');
INSERT INTO "CapabilitiesConfig" ("Title") VALUES ('Capabilities');
INSERT INTO "HelpFiles" VALUES ('Welcome.htm', 'Welcome', 0, 1), ('GettingResumes.htm', 'Getting resumes', 0, 2),
  ('ViewingResumes.htm', 'Viewing resumes', 0, 3), ('NotesAndGroups.htm', 'Notes and group names', 1, 4),
  ('Queries.htm', 'Finding candidates', 0, 5), ('Reports.htm', 'Reports', 0, 6), ('Graphs.htm', 'Graphs', 0, 7),
  ('RawData.htm', 'Raw data', 0, 8);
INSERT INTO "sysGraphs" ("Graph_Id", "Graph_Name", "Graph_SQL_Text", "Graph_Is_Stacked", "Graph_Type", "Graph_ShowLegend") VALUES
  (1, 'Candidates by Home State', 'SELECT COALESCE("HomeState", '''') AS "State", COUNT(*) AS "Candidates" FROM "Tallywright" GROUP BY 1 ORDER BY 1', 0, 1, 0),
  (2, 'Years of Computer Experience by Product', 'SELECT "Product", "Total_Years_Experience" AS "Years", "CountOfProduct" AS "Users" FROM "qRptComputerCapabilities" ORDER BY 1', 0, 1, -1),
  (3, 'Language Abilities', 'SELECT "LanguageName", "AvgOfOralAbility" AS "Oral", "AvgOfWrittenAbility" AS "Written" FROM "qRptLanguageCapabilities" ORDER BY 1', 0, 3, -1),
  (9, 'Foreign Languages', NULL, 0, 14, -1),
  (10, 'Degrees', NULL, 0, 14, -1),
  (11, 'Security Clearances', NULL, 0, 14, -1);

CREATE VIEW "qMain" AS SELECT T."FullName", T."HomeEmail", T."BestPhone" FROM "Tallywright" T WHERE T."FullName" IN (SELECT "ListName" FROM "sysTempList") ORDER BY T."FullName";
CREATE VIEW "qLanguages" AS SELECT DISTINCT "LanguageName" AS "Language" FROM "tallywright_languages" WHERE "LanguageName" <> '' ORDER BY 1;
CREATE VIEW "qGraphClearances" AS SELECT "Clearancelevel" AS "ClearanceLevel", COUNT(*) AS "ClearanceCount" FROM "tallywright_clearances" GROUP BY "Clearancelevel";
CREATE VIEW "qRptComputerCapabilities" AS SELECT "Product", MIN("ProductType") AS "FirstOfProductType", COUNT("Product") AS "CountOfProduct", SUM("YearsExp") AS "Total_Years_Experience" FROM "tallywright_computerskills" GROUP BY "Product";
CREATE VIEW "qRptEducationalCapabilities" AS SELECT "Ed_Inst_Credential", COUNT("Ed_Inst_Credential") AS "CountOfEd_Inst_Credential" FROM "tallywright_education" GROUP BY "Ed_Inst_Credential";
CREATE VIEW "qRptEdCapabilitiesByKeyword" AS SELECT "Ed_WhatStudied", COUNT("Ed_WhatStudied") AS "CountOfEd_WhatStudied1" FROM "tallywright_education" GROUP BY "Ed_WhatStudied";
CREATE VIEW "qRptLanguageCapabilities" AS SELECT "LanguageName", COUNT("LanguageName") AS "CountOfLanguageName", AVG("OralAbility") AS "AvgOfOralAbility", AVG("WrittenAbility") AS "AvgOfWrittenAbility" FROM "tallywright_languages" GROUP BY "LanguageName";
CREATE VIEW "qRptPublicationCapabilities" AS SELECT "PubType", COUNT("PubType") AS "CountOfPubType" FROM "tallywright_publications" GROUP BY "PubType";
CREATE VIEW "qRptWorkResponsibilities" AS SELECT T."FullName", CAST(W."ToYear" AS INTEGER) - CAST(W."FromYear" AS INTEGER) AS "Interval_in_Years", W."Title" AS "title", W."Responsibilities" AS "responsibilities" FROM "Tallywright" T JOIN "tallywright_workhistory" W ON W."sw_Name_of_Returned_Form" = T."sw_Name_of_Returned_Form";
CREATE VIEW "qRptComputerSkills" AS SELECT T."FullName", C."Company", C."Product", C."Versions", C."YearsExp" FROM "Tallywright" T JOIN "tallywright_computerskills" C ON C."sw_Name_of_Returned_Form" = T."sw_Name_of_Returned_Form" ORDER BY T."FullName";
CREATE VIEW "qRptEducation" AS SELECT T."FullName", C."Ed_WhatStudied" AS "Ed_Inst_Type", C."Ed_Inst_Name", C."Ed_Inst_Year", C."Ed_Inst_Credential" FROM "Tallywright" T JOIN "tallywright_education" C ON C."sw_Name_of_Returned_Form" = T."sw_Name_of_Returned_Form" ORDER BY T."FullName";
CREATE VIEW "qRptWorkHistory" AS SELECT T."FullName", C."FromMonth" || '/' || C."FromYear" AS "Beginning", C."ToMonth" || '/' || C."ToYear" AS "Ending", C."Title", C."Organization", C."HireType", C."Responsibilities" FROM "Tallywright" T JOIN "tallywright_workhistory" C ON C."sw_Name_of_Returned_Form" = T."sw_Name_of_Returned_Form" ORDER BY T."FullName";
CREATE VIEW "qRptProfessionalMemberships" AS SELECT T."FullName", C."Year" AS "FromYear", '' AS "ToYear", C."MemOrganization" FROM "Tallywright" T JOIN "tallywright_profmemberships" C ON C."sw_Name_of_Returned_Form" = T."sw_Name_of_Returned_Form" ORDER BY T."FullName";
CREATE VIEW "qRptPublications" AS SELECT T."FullName", C."PubYear", C."PubType", C."Description" FROM "Tallywright" T JOIN "tallywright_publications" C ON C."sw_Name_of_Returned_Form" = T."sw_Name_of_Returned_Form" ORDER BY T."FullName";
CREATE VIEW "qRptAwards" AS SELECT T."FullName", C."AwdYear", C."AwardName", C."AwardingOrganization", C."AwdReason" FROM "Tallywright" T JOIN "tallywright_awards" C ON C."sw_Name_of_Returned_Form" = T."sw_Name_of_Returned_Form" ORDER BY T."FullName";
CREATE VIEW "qRptReferences" AS SELECT T."FullName", C."RefName", C."RefType", C."RefKnownSince", C."RefContact" FROM "Tallywright" T JOIN "tallywright_references" C ON C."sw_Name_of_Returned_Form" = T."sw_Name_of_Returned_Form" ORDER BY T."FullName";
CREATE VIEW "qRptClearances" AS SELECT T."FullName", C."Clearancelevel" AS "ClearanceLevel", C."ClearanceYear" FROM "Tallywright" T JOIN "tallywright_clearances" C ON C."sw_Name_of_Returned_Form" = T."sw_Name_of_Returned_Form" ORDER BY T."FullName";
CREATE VIEW "qRptForeignLanguages" AS SELECT T."FullName", C."LanguageName", C."OralAbility" AS "PercentFluent", C."WrittenAbility" AS "PercentLiterate" FROM "Tallywright" T JOIN "tallywright_languages" C ON C."sw_Name_of_Returned_Form" = T."sw_Name_of_Returned_Form" ORDER BY T."FullName";
CREATE VIEW "qRptExecutiveSummary" AS SELECT "FullName", "Summary" FROM "Tallywright" ORDER BY "FullName";
CREATE VIEW "qRptHomeCityAndState" AS SELECT "FullName", "HomeCity", "HomeState" FROM "Tallywright" ORDER BY "FullName";
CREATE VIEW "qRptHomeState" AS SELECT "FullName", "HomeState" FROM "Tallywright" ORDER BY "FullName";
-- The views the query builder offers: each has the resume's Id and FullName.
CREATE VIEW "ViewResumes" AS SELECT "ID" AS "Id", "FullName", "HomeCity", "HomeState", "HomeZip", "HomeEmail", "Batch", "Summary" FROM "Tallywright";
CREATE VIEW "ViewEducation" AS SELECT T."ID" AS "Id", T."FullName", E."Ed_Inst_Name", E."Ed_Inst_Year", E."Ed_Inst_Credential", E."Ed_WhatStudied" FROM "Tallywright" T JOIN "tallywright_education" E ON E."sw_Name_of_Returned_Form" = T."sw_Name_of_Returned_Form";
CREATE VIEW "ViewComputerSkills" AS SELECT T."ID" AS "Id", T."FullName", C."ProductType", C."Company", C."Product", C."YearsExp" AS "Work_YearsExp" FROM "Tallywright" T JOIN "tallywright_computerskills" C ON C."sw_Name_of_Returned_Form" = T."sw_Name_of_Returned_Form";
CREATE VIEW "ViewWorkHistory" AS SELECT T."ID" AS "Id", T."FullName", W."Organization", W."Title", W."HireType", W."FromYear", W."ToYear" FROM "Tallywright" T JOIN "tallywright_workhistory" W ON W."sw_Name_of_Returned_Form" = T."sw_Name_of_Returned_Form";
CREATE VIEW "ViewLanguages" AS SELECT T."ID" AS "Id", T."FullName", L."LanguageName", L."OralAbility", L."WrittenAbility" FROM "Tallywright" T JOIN "tallywright_languages" L ON L."sw_Name_of_Returned_Form" = T."sw_Name_of_Returned_Form";
INSERT INTO "sysReports" ("Report_Name", "Report_SQL") VALUES
  ('Awards', 'SELECT * FROM qRptAwards'), ('Computer Skills', 'SELECT * FROM qRptComputerSkills'),
  ('Education', 'SELECT * FROM qRptEducation'), ('Executive Summary', 'SELECT * FROM qRptExecutiveSummary'),
  ('Foreign Languages', 'SELECT * FROM qRptForeignLanguages'), ('Home State', 'SELECT * FROM qRptHomeState'),
  ('Home City and State', 'SELECT * FROM qRptHomeCityAndState'),
  ('Professional Memberships', 'SELECT * FROM qRptProfessionalMemberships'),
  ('Publications', 'SELECT * FROM qRptPublications'), ('References', 'SELECT * FROM qRptReferences'),
  ('Work Histories', 'SELECT * FROM qRptWorkHistory'),
  ('Computer Capabilities', NULL), ('Computer Capabilities by Prod. Type', NULL), ('Computer Capabilities by Product', NULL),
  ('Education Capabilities', NULL), ('Education Capabilities by Degree', NULL), ('Education Capabilities by Subject', NULL),
  ('Linguistic Capabilities', NULL), ('Linguistic Capabilities by Language', NULL), ('Publication Capabilities', NULL),
  ('Work Exp. Capabilities by Job Description', NULL), ('Work Exp. Capabilities by Job Title', NULL);

COMMIT;
