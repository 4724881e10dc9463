<%@ Language=VBScript %>
<!---#include file="clientconfig.asp"-->
<%
Dim rs
Set rs = Server.CreateObject("ADODB.Recordset")
Set rs.ActiveConnection = MyConn2
%>
<html><head><title>Person sw_Person_ID</title>
<SCRIPT LANGUAGE="JavaScript">
function checkNumeric(field) {
    if (field.value != "" && isNaN(Number(field.value))) { alert("Please enter a number."); field.focus(); return 1; }
    return 0;
}
function checkDate(field) {
    if (field.value != "" && isNaN(Date.parse(field.value))) { alert("Please enter a date."); field.focus(); return 1; }
    return 0;
}
function checkEmail(field) {
    if (field.value != "" && !/^[^@\s]+@[^@\s]+\.[^@\s]+$/.test(field.value)) { alert("Please enter an e-mail address."); field.focus(); return 1; }
    return 0;
}
function checkRequired(field) {
    if (field.value.replace(/\s+/g, "") == "") { alert("A value is required here."); field.focus(); return 1; }
    return 0;
}
function FixOnTheFly(FormControl) {

}
</SCRIPT>
</head>
<body>

<!---#include file="DataRetrieve.asp"-->

<form name="Main" method="POST" action="DataUpdate.asp?id=<% Response.Write Server.HTMLEncode(vItemID) %>">
<input type="hidden" name="sw_Person_ID" value="<% Response.Write Server.HTMLEncode(vItemID) %>">

<img border="0" src="PageBackImage_1.jpg" width="768" height="1024" style="left: 0; top: 1; position: absolute ">
<img border="0" src="Bitmap_1_1.jpg" width="24" height="16" style="left: 300; top: 101; position: absolute ">
<SELECT size="1" name="Person_xqx_Colour_xqx_0" tabindex="2" style="position: absolute; left: 40; top: 81; width: 121; height: 23; font-family: Arial; font-size: 12">
<OPTION VALUE=""></OPTION>
<OPTION VALUE="R" <% if vPerson_xqx_Colour_xqx_0 = "R" then Response.write " selected"%>>Red</OPTION>
<OPTION VALUE="G" <% if vPerson_xqx_Colour_xqx_0 = "G" then Response.write " selected"%>>Green</OPTION>
</SELECT>
<input type="checkbox" name="Person_xqx_Agrees_xqx_0" tabindex="3" <% if vPerson_xqx_Agrees_xqx_0 <> 0 then response.Write("checked") end if  %> style="position: absolute; left: 40; top: 121; width: 16; height: 16; font-family: Arial; font-size: 10pt; text-align: left">
<input type="text"  maxlength="50" name="Person_xqx_Surname_xqx_0" size="20" tabindex="1" value="<% Response.Write Server.HTMLEncode(vPerson_xqx_Surname_xqx_0) %>" style="position: absolute; left: 40; top: 41; width: 121; height: 22; font-family: Arial; font-size: 10pt; text-align: left">
<div style="position: absolute; left: 200px; top: 41px; width: 100; height: 17; font-family: Arial; font-size: 10pt; text-align: left">Smith & Sons</div>
<div style="position: absolute; left: 40px; top: 188px; width: 768; height: 17"><hr></div>
<input type="text" maxlength="4" name="Items_xqx_Qty_xqx_1" size="20" value="<% Response.Write Server.HTMLEncode(vItems_xqx_Qty_xqx_(1)) %>" style="position: absolute; left: 40; top: 398; width: 100; height: 20; font-family: Arial; font-size: 8.25pt">
<input type="text" maxlength="10" name="Items_xqx_Item_xqx_1" size="20" value="<% Response.Write Server.HTMLEncode(vItems_xqx_Item_xqx_(1)) %>" style="position: absolute; left: 140; top: 398; width: 100; height: 20; font-family: Arial; font-size: 8.25pt">
<input type="text" maxlength="4" name="Items_xqx_Qty_xqx_2" size="20" value="<% Response.Write Server.HTMLEncode(vItems_xqx_Qty_xqx_(2)) %>" style="position: absolute; left: 40; top: 418; width: 100; height: 20; font-family: Arial; font-size: 8.25pt">
<input type="text" maxlength="10" name="Items_xqx_Item_xqx_2" size="20" value="<% Response.Write Server.HTMLEncode(vItems_xqx_Item_xqx_(2)) %>" style="position: absolute; left: 140; top: 418; width: 100; height: 20; font-family: Arial; font-size: 8.25pt">
</form>
</body>
</html>

