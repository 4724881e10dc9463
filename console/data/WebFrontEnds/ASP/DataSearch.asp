<%@ Language=VBScript %>
<!---#include file="clientconfig.asp"-->
<html><body>
<form name="Search" method="POST" action="DataList.asp" target="DataSearch">
<p>[TABLE_NAME]</p>
<input type="text" name="find" size="20" value="<% Response.Write Server.HTMLEncode(Request("find")) %>">
<input type="submit" value="Search">
</form>
<!---#include file="DataList.asp"-->
</body></html>
