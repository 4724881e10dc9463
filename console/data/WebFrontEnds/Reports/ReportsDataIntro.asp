<%@ Language=VBScript %>
<%
' The start page of the site with its reports: every published report page of this folder is offered
' under SelectReport.
Dim fso, folder, file
Set fso = Server.CreateObject("Scripting.FileSystemObject")
Set folder = fso.GetFolder(Server.MapPath("."))
%>
<html><body><h1>[CONFIG_NAME]</h1><p>Data entry for [CONFIG_NAME].</p>
<p>Records of [TABLE_NAME] are listed on the left by [TABLE_ID_FIELD]; choose one to view or change it, or
<a href="DataAdd.asp">add a record</a>.</p>
<form name="SelectReport" method="GET" onsubmit="window.open(this.report.value); return false;">
<p>Reports: <select name="report">
<%
For Each file In folder.Files
    If LCase(Left(file.Name, 3)) = "rpt" And LCase(Right(file.Name, 4)) = ".asp" Then
        Response.Write "<option value=""" & Server.HTMLEncode(file.Name) & """>" & Server.HTMLEncode(Mid(file.Name, 4, Len(file.Name) - 7)) & "</option>"
    End If
Next
%>
</select> <input type="submit" value="Open"></p></form></body></html>
