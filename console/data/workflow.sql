-- The workflow database that the console and the service share. The build makes
-- ServerData/Database/workflow.db from this file. Booleans keep -1 for true where rows are sorted by them.
PRAGMA foreign_keys = ON;
BEGIN;

CREATE TABLE Configurations (
  ConfigID INTEGER PRIMARY KEY AUTOINCREMENT,
  ConfigName TEXT, SampleForm TEXT, DocHasPW TEXT, DocPW TEXT,
  ODBC_DSN TEXT, ODBC_Logon TEXT, ODBC_Password TEXT, ODBC_Brand TEXT,
  ConfigNotes TEXT, UseLogTable TEXT,
  ApplicantIDInfo1 TEXT, ApplicantIDInfo2 TEXT, ApplicantIDInfo3 TEXT,
  ApplicantIDInfo4 TEXT, ApplicantIDInfo5 TEXT, ApplicantIDInfo6 TEXT,
  FrontEndDomain TEXT, FrontEndTargetDirectory TEXT,
  FrontEndListItemPart1 TEXT, FrontEndListItemPart2 TEXT, FrontEndListItemPart3 TEXT,
  FrontEndListItemPart4 TEXT, FrontEndListItemPart5 TEXT,
  -- no default: a new configuration's offset stays null, which Page 5 shows as its starting "-50"
  FrontEndPageOffset INTEGER, UseFormLines INTEGER DEFAULT 0);

CREATE TABLE FormDatabaseMatch (
  ID INTEGER PRIMARY KEY AUTOINCREMENT,
  ConfigurationID INTEGER NOT NULL REFERENCES Configurations(ConfigID) ON DELETE CASCADE,
  FormTableName TEXT, FormFieldName TEXT, FormFieldType TEXT, FormFieldWidth TEXT,
  FormRow INTEGER DEFAULT 0,
  IsParentTable INTEGER DEFAULT 0,   -- -1 true, 0 false
  DB_Table TEXT, DB_FieldName TEXT, DB_FieldType TEXT,
  IsMatched INTEGER DEFAULT 0,
  JS_Required INTEGER DEFAULT 0, JS_Numeric INTEGER DEFAULT 0, JS_Date INTEGER DEFAULT 0,
  JS_Email INTEGER DEFAULT 0);

CREATE TABLE INI (ID INTEGER PRIMARY KEY AUTOINCREMENT, PROPERTY_NAME TEXT, PROPERTY_VALUE TEXT);

CREATE TABLE Central (
  ID INTEGER PRIMARY KEY AUTOINCREMENT,
  UsesFTP INTEGER, FTPSpecs TEXT, UsesLAN INTEGER, LANSpecs TEXT, UsesEmail INTEGER,
  EmailAccount TEXT, EmailPassword TEXT, ReturnAddress TEXT, Interval TEXT, IntervalType TEXT,
  UserName TEXT, Password TEXT, SMTP_Server TEXT, POP_Server TEXT, EmailSystem INTEGER,
  Authentication TEXT, FormMailFolder TEXT);

CREATE TABLE EmailOptions (OptionID INTEGER PRIMARY KEY, OptionName TEXT);
INSERT INTO EmailOptions VALUES (1, 'Exchange Server'), (2, 'Internet Mail (SMTP/POP3)'), (3, 'Webmail Gateway');

CREATE TABLE ProblemFields (ID INTEGER PRIMARY KEY AUTOINCREMENT, ProblemField TEXT);
INSERT INTO ProblemFields (ProblemField) VALUES ('Date'), ('Time'), ('Select'), ('From'), ('Where'), ('Order'),
  ('Group'), ('Table'), ('Index'), ('Key'), ('Name'), ('User'), ('Password'), ('Value'), ('Level'), ('Number'),
  ('Text'), ('Memo'), ('Counter'), ('Section'), ('Size'), ('Desc'), ('Asc'), ('Like'), ('Null');

CREATE TABLE DSNs (ID INTEGER PRIMARY KEY AUTOINCREMENT, DSN TEXT);

CREATE TABLE MailingData (AD_ID INTEGER PRIMARY KEY AUTOINCREMENT, AD_NAME TEXT, AD_EMAIL TEXT, AD_LOGON_ID TEXT);

CREATE TABLE Returns (ReturnID INTEGER PRIMARY KEY AUTOINCREMENT, ConfigReturnID INTEGER, ReturnOrder INTEGER);
CREATE TABLE Steps (StepID INTEGER PRIMARY KEY AUTOINCREMENT, ReturnStepID INTEGER, StepOrder INTEGER);
CREATE TABLE Conditions (ConditionID INTEGER PRIMARY KEY AUTOINCREMENT, StepID INTEGER, Conjunction TEXT,
  Subject TEXT, Verb TEXT, Object TEXT, ConditionOrder INTEGER);
CREATE TABLE ThenActions (ThenID INTEGER PRIMARY KEY AUTOINCREMENT, ThenStep INTEGER, ThenOrder INTEGER,
  ThenAction TEXT, ThenActionID INTEGER, ThenTarget TEXT);
CREATE TABLE ElseActions (ElseID INTEGER PRIMARY KEY AUTOINCREMENT, ElseStep INTEGER, ElseOrder INTEGER,
  ElseAction TEXT, ElseActionID INTEGER, ElseTarget TEXT);

-- One action per kind word; 3, 16 and 17 dispose of the returned file.
CREATE TABLE Actions (ActionID INTEGER PRIMARY KEY, ActionName TEXT, ShortName TEXT);
INSERT INTO Actions VALUES
  (1, 'Copy File to Directory', 'copy'),
  (2, 'Render Form as XML', 'render as xml'),
  (3, 'Move File to Directory', 'move'),
  (4, 'Send Form Mail', 'formmail'),
  (5, 'Send Email', 'email'),
  (6, 'Send Email with File Attached', 'email file'),
  (7, 'Save a Version of the Data', 'save version'),
  (8, 'Save Data (Add or Update on Resubmission)', 'save data'),
  (9, 'Change Form', 'change form'),
  (10, 'Run a Named SQL Function', 'function'),
  (11, 'Do Step', 'dostep'),
  (12, 'Reset to Return', 'reset'),
  (13, 'Send File by FTP', 'ftp'),
  (14, 'Merge Data into Another Form', 'merge'),
  (15, 'Print Form', 'print'),
  (16, 'Move File into Archive', 'archive'),
  (17, 'Delete File', 'delete'),
  (18, 'Run Program (Asynchronous)', 'run asynch'),
  (19, 'Run Program and Wait', 'run modal');

CREATE TABLE functions (FunctionID INTEGER PRIMARY KEY AUTOINCREMENT, FunctionName TEXT, Driver TEXT,
  UserID TEXT, Password TEXT, Brand TEXT, SQLText TEXT, SQLType TEXT, Output TEXT, OutputFormat TEXT,
  SaveAsFile TEXT, DatabaseTable TEXT, UseFieldNames TEXT);

CREATE TABLE Reports (REPORT_ID INTEGER PRIMARY KEY AUTOINCREMENT, CONFIG_ID INTEGER,
  REPORT_NAME TEXT DEFAULT '', REPORT_TITLE TEXT DEFAULT '', REPORT_DOMAIN TEXT DEFAULT '',
  REPORT_TARGET TEXT DEFAULT '');
CREATE TABLE ReportTables (REPORT_TABLE_ID INTEGER PRIMARY KEY AUTOINCREMENT, RT_REPORT_ID INTEGER,
  RT_TABLE_NAME TEXT DEFAULT '', RT_TABLE_TITLE TEXT DEFAULT '', RT_TYPE TEXT DEFAULT '',
  RT_RELATED_TABLE TEXT DEFAULT '', RT_LOCAL_JOIN_FIELD TEXT DEFAULT '', RT_FOREIGN_JOIN_FIELD TEXT DEFAULT '');
-- RTF_COL_ORDER is three digits ("001") or empty, compared as text.
CREATE TABLE ReportTableFields (REPORT_TABLE_FIELD_ID INTEGER PRIMARY KEY AUTOINCREMENT, RTF_TABLE_ID INTEGER,
  RTF_COL_NAME TEXT DEFAULT '', RTF_COL_HEADER TEXT DEFAULT '', RTF_COL_ORDER TEXT DEFAULT '',
  RTF_VISIBLE TEXT DEFAULT 'Show', RTF_SQL_ORDER TEXT DEFAULT '', RTF_SUM_OPTION TEXT DEFAULT '',
  RTF_PARAM_TYPE_1 TEXT DEFAULT '', RTF_PARAM_VALUE_1 TEXT DEFAULT '', RTF_PARAM_CONJUNCTION TEXT DEFAULT '',
  RTF_PARAM_TYPE_2 TEXT DEFAULT '', RTF_PARAM_VALUE_2 TEXT DEFAULT '',
  RTF_IS_SELECTED INTEGER DEFAULT -1);
CREATE VIEW qReportTableFields AS
  SELECT Reports.REPORT_ID, Reports.REPORT_NAME, ReportTables.REPORT_TABLE_ID, ReportTables.RT_TABLE_NAME,
         ReportTableFields.*
  FROM (Reports INNER JOIN ReportTables ON Reports.REPORT_ID = ReportTables.RT_REPORT_ID)
       INNER JOIN ReportTableFields ON ReportTables.REPORT_TABLE_ID = ReportTableFields.RTF_TABLE_ID;
CREATE VIEW qReportFieldOrdering AS
  SELECT ReportTables.RT_REPORT_ID AS REPORT_ID, ReportTableFields.RTF_TABLE_ID AS REPORT_TABLE_ID,
         ReportTableFields.RTF_COL_NAME, ReportTableFields.RTF_COL_ORDER
  FROM ReportTableFields INNER JOIN ReportTables ON ReportTableFields.RTF_TABLE_ID = ReportTables.REPORT_TABLE_ID
  WHERE ReportTableFields.RTF_IS_SELECTED <> 0 AND ReportTableFields.RTF_COL_ORDER > '000'
  ORDER BY ReportTableFields.RTF_COL_ORDER;

CREATE TABLE JavaScript (JS_Order_Number INTEGER PRIMARY KEY, JS_List_Name TEXT, JS_Event_Title TEXT,
  JS_Field TEXT, JS_Event TEXT, JS_Method TEXT);
INSERT INTO JavaScript VALUES
  (1, 'Required', 'Value required', 'JS_Required', 'Submit', 'checkRequired'),
  (2, 'Numeric', 'Numbers only', 'JS_Numeric', 'LostFocus', 'checkNumeric'),
  (3, 'Date', 'A date', 'JS_Date', 'LostFocus', 'checkDate'),
  (4, 'Email', 'An e-mail address', 'JS_Email', 'LostFocus', 'checkEmail');

CREATE TABLE Sampledata (ID INTEGER PRIMARY KEY AUTOINCREMENT, FIELD_NAME TEXT,
  SAMPLE_01 TEXT, SAMPLE_02 TEXT, SAMPLE_03 TEXT, SAMPLE_04 TEXT, SAMPLE_05 TEXT, SAMPLE_06 TEXT,
  SAMPLE_07 TEXT, SAMPLE_08 TEXT, SAMPLE_09 TEXT, SAMPLE_10 TEXT, SAMPLE_11 TEXT, SAMPLE_12 TEXT);
INSERT INTO Sampledata (FIELD_NAME, SAMPLE_01, SAMPLE_02, SAMPLE_03, SAMPLE_04, SAMPLE_05, SAMPLE_06, SAMPLE_07,
  SAMPLE_08, SAMPLE_09, SAMPLE_10, SAMPLE_11, SAMPLE_12) VALUES
  ('FIRST_NAME', 'Ann', 'Ben', 'Cara', 'Dan', 'Eve', 'Finn', 'Gail', 'Hugo', 'Ida', 'Jon', 'Kay', 'Leo'),
  ('LAST_NAME', 'Adler', 'Brandt', 'Cole', 'Dunn', 'Ems', 'Frey', 'Gray', 'Holm', 'Ives', 'Jung', 'Kern', 'Lund'),
  ('NAME', 'Ann Adler', 'Ben Brandt', 'Cara Cole', 'Dan Dunn', 'Eve Ems', 'Finn Frey', 'Gail Gray', 'Hugo Holm',
   'Ida Ives', 'Jon Jung', 'Kay Kern', 'Leo Lund'),
  ('CITY', 'Arden', 'Belford', 'Carrow', 'Dunmore', 'Elston', 'Fairby', 'Glenham', 'Harwick', 'Ilford', 'Jesmond',
   'Kelby', 'Linton'),
  ('EMAIL', 'ann@example.org', 'ben@example.org', 'cara@example.org', 'dan@example.org', 'eve@example.org',
   'finn@example.org', 'gail@example.org', 'hugo@example.org', 'ida@example.org', 'jon@example.org',
   'kay@example.org', 'leo@example.org'),
  ('PHONE_TYPE', 'Home', 'Work', 'Mobile', 'Home', 'Work', 'Mobile', 'Home', 'Work', 'Mobile', 'Home', 'Work',
   'Mobile'),
  ('PHONE', '555-0101', '555-0102', '555-0103', '555-0104', '555-0105', '555-0106', '555-0107', '555-0108',
   '555-0109', '555-0110', '555-0111', '555-0112'),
  ('DATE', '2026-01-05', '2026-02-10', '2026-03-15', '2026-04-20', '2026-05-25', '2026-06-30', '2026-07-04',
   '2026-08-09', '2026-09-14', '2026-10-19', '2026-11-24', '2026-12-29'),
  ('AMOUNT', '10', '25.5', '100', '7.25', '42', '0', '999', '12.75', '63', '5', '250', '18');

COMMIT;
