<%@ Language=VBScript %>
<!---#include file="clientconfig.asp"-->
<!---#include file="adovbs.inc"-->
<%
on error resume next
Dim cmdDelete
Set cmdDelete = Server.CreateObject("ADODB.Command")
Set cmdDelete.ActiveConnection = MyConn2
cmdDelete.CommandText = "DELETE [USE_ASTERISK] FROM [TABLE_NAME] WHERE [TABLE_ID_FIELD] = ?"
cmdDelete.Parameters.Append cmdDelete.CreateParameter("id", adInteger, adParamInput, 4, CLng("0" & Request("id")))
cmdDelete.Execute
%>
<html><body><p>The record has been deleted.</p>
<SCRIPT LANGUAGE="JavaScript">
    parent.DataSearch.document.forms[0].submit();
</SCRIPT>
</body></html>
