<%
Dim rs, cmdList
Set cmdList = Server.CreateObject("ADODB.Command")
Set cmdList.ActiveConnection = MyConn2
cmdList.CommandText = "SELECT * FROM [TABLE_NAME]"
Set rs = cmdList.Execute
Do Until rs.EOF
    Response.Write "<a target=""DataEntry"" href=""DataView.asp?item=" & CLng("0" & rs(0)) & """>"
    Response.Write Server.HTMLEncode([NAV_INDEX] & "") & "</a><br>"
    rs.MoveNext
Loop
rs.Close
%>
