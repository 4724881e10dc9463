-- The record of the server's folders that the service keeps: one row per folder path, one column per level.
CREATE TABLE ServerProfile (ID INTEGER PRIMARY KEY AUTOINCREMENT,
  LEVEL_0 TEXT, LEVEL_1 TEXT, LEVEL_2 TEXT, LEVEL_3 TEXT, LEVEL_4 TEXT, LEVEL_5 TEXT, LEVEL_6 TEXT,
  LEVEL_7 TEXT, LEVEL_8 TEXT, LEVEL_9 TEXT, LEVEL_10 TEXT, LEVEL_11 TEXT);
CREATE INDEX ServerProfileLevels ON ServerProfile (LEVEL_0, LEVEL_1, LEVEL_2, LEVEL_3);
