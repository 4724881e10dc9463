<%@ Language=VBScript %>
<html><body><h1>[CONFIG_NAME]</h1><p>Data entry for [CONFIG_NAME].</p></body></html>
