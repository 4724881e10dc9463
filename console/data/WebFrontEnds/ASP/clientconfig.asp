<%
' Connection settings of this site. The file holds the data source's password: keep it readable by the
' web server's account only.
Dim MyConn2
Set MyConn2 = Server.CreateObject("ADODB.Connection")
MyConn2.Open "DSN=[ODBC_DRIVER_NAME];UID=[ODBC_USER_ID];PWD=[ODBC_PASSWORD]"

' A posted check box: ticked boxes arrive with a value, unticked ones do not arrive at all.
Function ShowStatus(v)
    If Len(v & "") > 0 Then
        ShowStatus = 1
    Else
        ShowStatus = 0
    End If
End Function
%>
