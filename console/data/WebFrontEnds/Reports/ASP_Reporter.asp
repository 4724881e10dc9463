<%@ Language=VBScript %>
<!---#include file="adovbs.inc"-->
<!---#include file="clientconfig.asp"-->
<%
' A published report: one parent table, each row followed by its child tables' rows.

' v written as a number with a "." decimal point, or sOther when it is not a number.
Function NumberOr(v, sOther)
    NumberOr = sOther
    If Trim(v & "") <> "" Then
        If IsNumeric(v) Then NumberOr = Replace(CStr(CDbl(v)), ",", ".")
    End If
End Function

' A value posted for a number column reaches a statement only as a number.
Function NumberParam(v)
    NumberParam = NumberOr(v, "")
    If NumberParam = "" Then
        Response.Write "<p>Please go back and enter a number.</p>"
        Response.End
    End If
End Function

Function Html(v)
    If IsNull(v) Then Html = "" Else Html = Server.HTMLEncode(CStr(v))
End Function

Dim aTables, aTitles, aTypes, aRelatives, aLocalJoins, aForeignJoins
aTables = Split("[RT_NAMES_STRING_ARRAY]", "|")
aTitles = Split("[RT_TITLES_STRING_ARRAY]", "|")
aTypes = Split("[RT_TYPES_STRING_ARRAY]", "|")
aRelatives = Split("[RT_RELATIVES_STRING_ARRAY]", "|")
aLocalJoins = Split("[RT_LOCAL_JOINS_STRING_ARRAY]", "|")
aForeignJoins = Split("[RT_FOREIGN_JOINS_STRING_ARRAY]", "|")
Dim aColTables, aColNames, aHeaders, aVisible, aMath, aSqlOrder, aParam1, aParam2
aColTables = Split("[RTC_TABLES_STRING_ARRAY]", "|")
aColNames = Split("[RTC_NAMES_STRING_ARRAY]", "|")
aHeaders = Split("[RTC_HEADERS_STRING_ARRAY]", "|")
aVisible = Split("[RTC_VISIBLE_STRING_ARRAY]", "|")
aMath = Split("[RTC_MATH_STRING_ARRAY]", "|")
aSqlOrder = Split("[RTC_SQL_ORDER_STRING_ARRAY]", "|")
aParam1 = Split("[RTC_PARAM1_STRING_ARRAY]", "|")
aParam2 = Split("[RTC_PARAM2_STRING_ARRAY]", "|")

Dim sParentSQL, aChildSQL, aJoins, aJoinQuoted, sParentTable, aChildTables, sParentTitle, sReportTitle
sParentSQL = "[PARAM_PARENT_SQL]"
aChildSQL = Split("[PARAM_CHILD_SQL]", "|")
aJoins = Split("[PARAM_FOREIGN_JOIN]", "|")
aJoinQuoted = Split("[PARAM_JOIN_QUOTED]", "|")
sParentTable = "[PARAM_PARENT_TABLE]"
aChildTables = Split("[PARAM_CHILD_TABLE]", "|")
sParentTitle = "[PARAM_PARENT_TABLE_TITLE]"
sReportTitle = "[PARAM_REPORT_TITLE]"

Function Header(sTable, sColumn)
    Dim i
    Header = ""
    For i = 0 To UBound(aColNames)
        If aColTables(i) = sTable And aColNames(i) = sColumn Then
            Header = Html(aHeaders(i))
            Exit Function
        End If
    Next
End Function

Function Shown(sTable, sColumn)
    Dim i
    Shown = False
    For i = 0 To UBound(aColNames)
        If aColTables(i) = sTable And aColNames(i) = sColumn Then
            Shown = (LCase(aVisible(i)) = "show")
            Exit Function
        End If
    Next
End Function

' The parent row's join value as it goes into a child statement. Between apostrophes (a text join
' column) it has its apostrophes doubled, and backslashes where the database reads them as escapes, so
' it cannot end the quoted text. Standing bare (a number join column) it goes in only as a number; any
' other value, a returned form's text among them, becomes NULL, which matches no child row.
Function JoinLiteral(v, bQuoted)
    If Not bQuoted Then
        JoinLiteral = NumberOr(v, "NULL")
    ElseIf IsNull(v) Then
        JoinLiteral = ""
    Else
        JoinLiteral = [PARAM_JOIN_LITERAL]
    End If
End Function
%>
<html><head><title><%= Html(sReportTitle) %></title></head><body>
<center><h2><font face=Arial><%= Html(sReportTitle) %></font></h2>
<table border=1 cellspacing=0 cellpadding=0>
<%
Dim rs, rsChild, f, k, sSQL
Set rs = Server.CreateObject("ADODB.Recordset")
rs.Open sParentSQL, MyConn2, adOpenForwardOnly, adLockReadOnly, adCmdText
Response.Write "<tr>"
For Each f In rs.Fields
    If Shown(sParentTable, f.Name) Then Response.Write "<td bgcolor=""#CCCCCC""><b>" & Header(sParentTable, f.Name) & "</b></td>"
Next
Response.Write "</tr>" & vbCrLf
Do While Not rs.EOF
    Response.Write "<tr>"
    For Each f In rs.Fields
        If Shown(sParentTable, f.Name) Then Response.Write "<td>&nbsp;" & Html(f.Value) & "&nbsp;</td>"
    Next
    Response.Write "</tr>" & vbCrLf
    For k = 0 To UBound(aChildSQL) - 1
        sSQL = Replace(aChildSQL(k), "{MERGE_FOREIGN_KEY_VALUE}", JoinLiteral(rs(aJoins(k)).Value, aJoinQuoted(k) = "1"))
        Set rsChild = Server.CreateObject("ADODB.Recordset")
        rsChild.Open sSQL, MyConn2, adOpenForwardOnly, adLockReadOnly, adCmdText
        Response.Write "<tr><td colspan=" & rs.Fields.Count & "><table border=0 cellspacing=1 cellpadding=0>"
        Do While Not rsChild.EOF
            Response.Write "<tr>"
            For Each f In rsChild.Fields
                If Shown(aChildTables(k), f.Name) Then Response.Write "<td>&nbsp;" & Html(f.Value) & "&nbsp;</td>"
            Next
            Response.Write "</tr>"
            rsChild.MoveNext
        Loop
        Response.Write "</table></td></tr>" & vbCrLf
        rsChild.Close
    Next
    rs.MoveNext
Loop
rs.Close
%>
</table></center></body></html>
