<?xml version="1.0" encoding="UTF-8"?>
<!-- A random table as a printed page: its dice, its notes and its rows. -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
	<xsl:output method="html" encoding="UTF-8" indent="no"/>

	<xsl:template match="/">
		<html>
			<head>
				<meta http-equiv="Content-Type" content="text/html; charset=UTF-8"/>
				<title><xsl:value-of select="tables/table/name"/></title>
			</head>
			<body style="font-family: sans-serif; font-size: 10pt;">
				<xsl:for-each select="tables/table">
					<h1><xsl:value-of select="name"/> (<xsl:value-of select="roll"/>)</h1>
					<xsl:if test="string(notes) != ''"><p><i><xsl:value-of select="notes"/></i></p></xsl:if>
					<table width="100%" border="1" cellspacing="0" cellpadding="2">
						<tr><th align="left">Roll</th><th align="left">Result</th><th align="left">Count</th><th align="left">Notes</th></tr>
						<xsl:for-each select="table-items/table-item">
							<tr>
								<td><b><xsl:value-of select="test"/></b></td>
								<td><xsl:value-of select="text"/></td>
								<td><xsl:value-of select="count"/></td>
								<td><xsl:value-of select="extra"/></td>
							</tr>
						</xsl:for-each>
					</table>
				</xsl:for-each>
			</body>
		</html>
	</xsl:template>
</xsl:stylesheet>
