<%@ Language=VBScript %>
<html><body><h1>[CONFIG_NAME]</h1><p>Data entry for [CONFIG_NAME].</p>
<p>Records of [TABLE_NAME] are listed on the left by [TABLE_ID_FIELD]; choose one to view or change it, or
<a href="DataAdd.asp">add a record</a>.</p></body></html>
